/*
 * Fills a TableIndex the way a pass over a file does and checks what it gives back. A pass starts
 * with begin and a stamp of the file, adds the names in order, and ends with finish and a stamp
 * taken afterwards. Only an index whose pass ended, with a stamp that held throughout, describes
 * the file. The stamps are made by hand, so no real file is needed.
 */
#include "platform/table_index.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace tablewright {
namespace {

// A file that was last changed long ago.
FileStamp old_file(std::int64_t size) {
  FileStamp stamp;
  stamp.identity.known = true;
  stamp.identity.inode = 42;
  stamp.size = size;
  // An hour back, because an index is not kept for a file that was changed just before its pass.
  stamp.modified_seconds = std::time(nullptr) - 3600;
  return stamp;
}

std::string listing_of(TableIndex& index) {
  // The listing comes in pieces of unspecified length, so they are joined before any comparison.
  std::string printed;
  index.print_listing([&printed](std::string_view piece) { printed += piece; });
  return printed;
}

TEST(TableIndex, GivesBackTheListingAndWhereEachNameFirstHasTheMarksAsked) {
  TableIndex index;
  const FileStamp stamp = old_file(1000);
  index.begin(stamp);
  // Names longer than one piece of the listing, names inside others, and names twice.
  std::vector<std::string> names;
  // The numbers wrap at 20000, so t0 to t9999 come twice and t10000 to t19999 once.
  for (int table = 0; table < 30000; ++table) names.push_back("t" + std::to_string(table % 20000));
  names.insert(names.begin() + 7, std::string(100000, 'x'));
  names.insert(names.begin() + 9, "t1");
  std::string listed;
  for (std::size_t at = 0; at < names.size(); ++at) {
    // Every third name carries mark 1. The positions are made up from the place in the list, which
    // lets a found entry be traced back to it.
    index.add(names[at], TextPosition{at * 10, at}, at % 3 == 0 ? 1 : 0);
    listed += names[at] + "\n";
  }
  index.finish(stamp, 5);
  ASSERT_TRUE(index.describes(stamp));
  EXPECT_EQ(index.file_marks(), 5U);
  // EXPECT_TRUE keeps a mismatch from printing two very long listings.
  EXPECT_TRUE(listing_of(index) == listed);
  // The first of the names, in listing order, that is the one asked for and has its marks.
  const auto first_of = [&names](const std::string& name, std::uint32_t marks) {
    std::optional<std::size_t> found;
    for (std::size_t at = 0; at < names.size() && !found; ++at) {
      // Zero marks accept any entry. For t1 that gives place 1, which has no mark, while asking
      // for mark 1 passes over it to the copy inserted at place 9.
      if (names[at] == name && (marks == 0 || at % 3 == 0)) found = at;
    }
    return found;
  };
  // "x", "t" and the empty name are only parts of listed names, and "t0\nt1" runs across two lines
  // of the listing, so none of them may be found.
  const std::vector<std::string> asked = {"t0", "t1", "t2", "t19999", "t19998", "t7",
                                          std::string(100000, 'x'), "x", "t", "", "t0\nt1"};
  for (const std::string& name : asked) {
    for (const std::uint32_t marks : {0U, 1U}) {
      SCOPED_TRACE(name.substr(0, 20) + " with marks " + std::to_string(marks));
      const std::optional<std::size_t> at = first_of(name, marks);
      const std::optional<IndexedTable> found = index.first_named(name, marks);
      // Has to be an ASSERT, since the lines below read both optionals after testing only one.
      ASSERT_EQ(found.has_value(), at.has_value());
      if (!found) continue;
      EXPECT_EQ(found->position, (TextPosition{*at * 10, *at}));
      EXPECT_EQ(found->marks, *at % 3 == 0 ? 1U : 0U);
    }
  }
  EXPECT_TRUE(first_of("t1", 1) != first_of("t1", 0)) << "the marks make a difference here";
}

// An index of the listing alone gives it back as one of both does, and finds no name by it.
TEST(TableIndex, OfTheListingAloneGivesItBackAndFindsNoName) {
  const FileStamp stamp = old_file(1000);
  std::string listed;
  TableIndex index;
  index.begin(stamp, TableIndex::Holds::listing);
  for (int table = 0; table < 20000; ++table) {
    const std::string name = "t" + std::to_string(table);
    index.add_name(name);
    listed += name + "\n";
  }
  index.finish(stamp, 1);
  ASSERT_TRUE(index.describes(stamp));
  EXPECT_TRUE(listing_of(index) == listed);
  EXPECT_EQ(index.first_named("t7", 0), std::nullopt);
  index.begin(stamp, TableIndex::Holds::listing);
  // The listing ends each name with a line feed, so this name would read back as two.
  index.add_name("a\nb");
  index.finish(stamp, 0);
  EXPECT_FALSE(index.made()) << "a name that would break the listing leaves no index";
}

TEST(TableIndex, DescribesOnlyTheFileAsItWasThroughoutAPassThatEnded) {
  const FileStamp stamp = old_file(1000);
  FileStamp bigger = stamp;
  bigger.size = 1001;
  FileStamp just_changed = stamp;
  just_changed.modified_seconds = std::time(nullptr);
  FileStamp unknown;
  FileStamp in_memory;
  // Text in memory has no file identity or time, and this flag alone lets its stamp be accepted.
  in_memory.fixed = true;
  struct Pass {
    const char* what;
    FileStamp before;
    FileStamp after;
    bool finished;
    std::string name;
    bool kept;
  };
  const std::vector<Pass> passes = {
      {"an unchanged file", stamp, stamp, true, "t", true},
      {"text in memory", in_memory, in_memory, true, "t", true},
      {"a file changed during the pass", stamp, bigger, true, "t", false},
      {"a file changed just before the pass", just_changed, just_changed, true, "t", false},
      {"a file the system tells nothing of", unknown, unknown, true, "t", false},
      {"a pass that did not end", stamp, stamp, false, "t", false},
      {"a name that would break the listing", stamp, stamp, true, "a\nb", false},
  };
  for (const Pass& pass : passes) {
    SCOPED_TRACE(pass.what);
    TableIndex index;
    index.begin(pass.before);
    index.add(pass.name, TextPosition{}, 0);
    // A pass that is cut short never calls finish, and its index must then describe nothing.
    if (pass.finished) index.finish(pass.after, 0);
    EXPECT_EQ(index.describes(pass.after), pass.kept);
    // Once kept, only the same file is described.
    EXPECT_FALSE(index.describes(bigger));
  }
  TableIndex index;
  index.begin(stamp);
  index.finish(stamp, 0);
  // The number is noted so that a holder of results from the old index can tell that a new pass
  // has begun.
  const std::uint64_t generation = index.generation();
  index.begin(stamp);
  EXPECT_FALSE(index.describes(stamp)) << "a new pass drops the index it replaces";
  EXPECT_NE(index.generation(), generation);
}

}  // namespace
}  // namespace tablewright
