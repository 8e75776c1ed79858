#pragma once

#include "schema/schema_file.h"
#include "schema/word_filter.h"

namespace tablewright {

/// Passes over plain text (text without comments, dashes, slashes or skipped bytes) that holds
/// no word beginning with the pair of `file.map` or holding it, and over the comments and the
/// like between its words, up to the first word that may be wanted or that something joins to
/// the next; the reading then stands behind white space, as after a word read word by word.
/// Unless `seen` is null, the words passed over are noted there, by the build of the noting
/// that suits the processor.
void pass_over_plain_text(SchemaFile& file, WordFilter* seen);

}  // namespace tablewright
