/*
 * Checks chkres, which tells whether a word is reserved, against a list of words kept here as one
 * string. Hand-picked words come first, with their expected answers. Then the whole list is tried
 * in small letters, in capitals and with a first capital. Last come thousands of words close to
 * the listed ones, where the list itself decides the answer, so that a partial match or a loose
 * comparison shows up.
 */
#include "schema/reserved_words.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tablewright {
namespace {

// The table in its own order, misspellings and the doubled "before" included.
const char* const listed_words =
    "absolute action add after all allocate alter and any are as asc ascending assertion at "
    "authorization auto autoinc avg backup before before begin between bit blob boolean both "
    "break browse bulk by bytes cache cascade case cast catalog char character check checkpoint "
    "close clustered coalesce collate column comment commit committed compute computed "
    "conditional confirm connect connection constraint constraints containing contains "
    "containstable continue controlrow convert count create cross cstring cube current cursor "
    "database date datetime day dbcc deallocate debug dec decimal declare default delete deny "
    "desc descending describe disconnect disk distinct distributed do domain double drop dummy "
    "dump else end errlvl errorexit escape except exception exec execute exists exit external "
    "extract false fetch file fillfactor filter float floppy for foreign found freetext "
    "freetexttable from full function generator get go goto grant group having holdlock hour "
    "identity if in inacive index indicator inner input insert int integer intersect interval "
    "into is isolation join key kill language last leading left length level like lineno load "
    "local logfile long lower manual match max merge message min minute mirrorexit module money "
    "month names national nchar next no nocheck nonclustered none not null nullif numeric of off "
    "offsets on once only open option or order outer output over overflow pad page pages "
    "parameter partial password percent perm permanent pipe plan position precision prepare "
    "primary print prior privileges proc procedure processexit protected public raiserror read "
    "readtext real references relative replication reserv reserving restore restrict retain "
    "return returns revoke right rollback rollup rowcount rule save schema second section "
    "segment select sequence set setuser shadow shared shutdown singular size smallint snapshot "
    "some sort space sql sqlcode sqlerror stability starting stsrts statistics substring sum "
    "suspend table tape temp temporary text textsize then time timestamp to top trailing tran "
    "transaction translate trigger trim true truncate uncommitted union unique update updatetext "
    "upper usage use user using value values varchar variable varying view volume wait waitfor "
    "when where while with work write writetext year zone";

// Splits at white space. The pieces of the literal are joined without a gap, so each line but the
// last must end in a space: without it "at" and "authorization" would become one word and the
// count would fall to 321.
std::vector<std::string> listed() {
  std::vector<std::string> words;
  std::istringstream list(listed_words);
  for (std::string word; list >> word;) words.push_back(word);
  return words;
}

// Takes small ASCII letters only, which holds for the listed words. Another character would be
// shifted as well: '_' (95) would become '?' (63).
std::string upper(std::string word) {
  for (char& ch : word) ch = static_cast<char>(ch - 'a' + 'A');
  return word;
}

TEST(ReservedWords, AnswersForSingleWords) {
  struct Check {
    std::string word;
    bool reserved;
  };
  // The whole word has to match, so a glued comma, bracket or space makes it unreserved, while the
  // empty word counts as reserved. The longest listed words have 13 letters, and several cases go
  // just past that or far beyond. Some bytes turn into letters if bits are masked carelessly: \xc9
  // without its top bit is 'I', which would give INT, and \x05 with 0x60 set is 'e', which would
  // give create.
  const std::vector<Check> cases = {
      {"int", true},       {"INT", true},           {"Int", true},
      {"iNt", true},       {"integer", true},       {"name", false},
      {"names", true},     {"", true},              {"inacive", true},
      {"stsrts", true},    {"reserv", true},        {"inactive", false},
      {"starts", false},   {"reserve", false},      {"before", true},
      {"authorization", true}, {"AUTHORIZATION", true}, {"containstable", true},
      {"order", true},     {"order,", false},       {"table(", false},
      {"(", false},        {" int", false},         {"int ", false},
      {"offset", false},   {"users", false},        {"id", false},
      {"int\x80", false},  {"\xffint", false},      {"ORDER\xa0", false},
      {"\xc9NT", false},   {"containstables", false}, {"freetexttables", false},
      {"authorizationxx", false}, {std::string(15, 'a'), false},
      // A byte next to the letters that is none, anywhere in the word.
      {"containstab1e", false}, {"authoriz@tion", false}, {"transactio{", false},
      {"`nt", false},      {"IN[", false},          {"creat\x05", false},
      {std::string(300, 'x'), false},
  };
  for (const Check& check : cases) {
    SCOPED_TRACE(::testing::PrintToString(check.word));
    EXPECT_EQ(chkres(check.word), check.reserved);
  }
}

TEST(ReservedWords, ReservesExactly322ListedWordsInAnyCase) {
  const std::vector<std::string> words = listed();
  // Stops here if the list was damaged, since the total at the end is compared with the same
  // number.
  ASSERT_EQ(words.size(), 322U);
  // Counts entries, not distinct words, so the doubled "before" adds two. The small-letter form is
  // checked through this total alone; the other two forms have their own expectations.
  int reserved = 0;
  for (const std::string& word : words) {
    SCOPED_TRACE(word);
    reserved += chkres(word) ? 1 : 0;
    EXPECT_TRUE(chkres(upper(word)));
    std::string capital = word;
    capital[0] = upper(word.substr(0, 1))[0];
    EXPECT_TRUE(chkres(capital));
  }
  EXPECT_EQ(reserved, 322);
}

TEST(ReservedWords, ReservesNoWordNearAListedOneThatIsNotListedItself) {
  const std::vector<std::string> words = listed();
  // The set drops the repeated "before", which makes no difference to a membership test.
  const std::set<std::string> table(words.begin(), words.end());
  // Holds 26 words of one letter, 676 of two, and 28 for each of the 322 entries: 9718 in all,
  // repeats included.
  std::vector<std::string> near;
  for (char first = 'a'; first <= 'z'; ++first) {
    near.emplace_back(1, first);
    for (char second = 'a'; second <= 'z'; ++second) near.push_back({first, second});
  }
  for (const std::string& word : words) {
    // A changed word can be a listed one again: "into" without its last letter is "int", "nchar"
    // without its first is "char", and "in" with a t added is "int". That is why the expected
    // answer is looked up in the set and not taken as false.
    near.push_back(word.substr(0, word.size() - 1));
    near.push_back(word.substr(1));
    for (char letter = 'a'; letter <= 'z'; ++letter) near.push_back(word + letter);
  }
  for (const std::string& word : near) {
    SCOPED_TRACE(word);
    // An empty word is expected to be reserved although the list has no such entry, in line with
    // the single-word checks.
    EXPECT_EQ(chkres(word), word.empty() || table.count(word) > 0);
  }
}

}  // namespace
}  // namespace tablewright
