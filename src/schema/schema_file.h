#pragma once

#include "platform/text_file.h"

#include <string>

namespace tablewright {

/// The open CREATE TABLE file with the readers' working texts, kept from call to call so that
/// reading a word allocates nothing once the texts have grown to the longest word.
struct SchemaFile {
  explicit SchemaFile(TextReader& file) : fp(file) {}

  TextReader& fp;
  std::string buffer;  ///< the word read last
  std::string ucase;   ///< the current word in upper case, for the column reader
};

}  // namespace tablewright
