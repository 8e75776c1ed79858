/*
 * Checks TextReader, which turns the raw bytes of a file into characters, and TextWriter, which
 * stores text with carriage returns added. The reader tests use text in memory and files, often
 * with reads of a few bytes, so that carriage returns, a Ctrl-Z, a NUL and saved positions meet
 * the edges of reads. The function delivered is a separate, simple model of text mode to compare
 * with. The writer tests read the file back after their steps, since a write must be in it whole
 * or leave nothing behind.
 */
#include "platform/text_file.h"

#include "scratch_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tablewright {
namespace {

using namespace std::string_literals;
using testing::ScratchDirectory;

// Everything the reader still delivers, up to its end.
std::string read_rest(TextReader& reader) {
  std::string text;
  // The character stays an int until it is known not to be end_of_file, so that a byte such as
  // \xff is not taken for the end.
  for (int ch = reader.get(); ch != TextReader::end_of_file; ch = reader.get()) {
    text.push_back(static_cast<char>(ch));
  }
  return text;
}

// The text as a text-mode stream delivers it: no carriage returns, nothing from the first Ctrl-Z.
std::string delivered(const std::string& raw) {
  std::string text;
  for (const char ch : raw) {
    // The Ctrl-Z is tested before anything is added, so "a\r\x1A\r\nb" gives "a": the carriage
    // return is dropped and nothing after the Ctrl-Z counts.
    if (ch == '\x1A') break;
    if (ch != '\r') text.push_back(ch);
  }
  return text;
}

// Raw bytes with the text expected from them, written out by hand and not computed by the model
// above.
struct RawText {
  std::string raw;
  std::string delivered;
};

const std::vector<RawText> raw_texts = {
    {"", ""},
    {"a\r\nb\r\n", "a\nb\n"},
    {"\r\r\r", ""},
    {"a\rb", "ab"},
    {"one\x1Atwo", "one"},
    {"\x1A rest", ""},
    {"a\r\x1A\r\nb", "a"},
    {"\x80\xff\x01\x7f"s + '\0' + " x", "\x80\xff\x01\x7f"s + '\0' + " x"},
};

TEST(TextReader, DropsCarriageReturnsAndEndsAtTheFirstCtrlZ) {
  ScratchDirectory dir;
  for (const RawText& text : raw_texts) {
    SCOPED_TRACE(::testing::PrintToString(text.raw));
    EXPECT_EQ(read_rest(*TextReader::from_text(text.raw)), text.delivered);
    // The same bytes go through a file as well, because both sources must deliver the same text.
    const auto file = TextReader::open(dir.write("schema.sql", text.raw));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_rest(*file), text.delivered);
  }
}

// Read as bytes, in memory and from files read a few bytes at a time: every byte as it is, up
// to the first NUL, which the reader tells from the end of the file, rewound and sought again.
TEST(TextReader, ReadAsBytesKeepsEveryByteUpToTheFirstNul) {
  struct Row {
    std::string raw;
    std::string delivered;
    bool nul;
  };
  const std::vector<Row> rows = {
      {"", "", false},
      {"a\r\nb\x1A c\r", "a\r\nb\x1A c\r", false},
      {"ab"s + '\0' + "cd", "ab", true},
      {'\0' + "cd"s, "", true},
      {"abcdefg"s + '\0', "abcdefg", true},
  };
  ScratchDirectory dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.raw));
    // Zero stands for the text in memory, the others for the size of a read. With 3, "abcdefg" and
    // its NUL are read as abc, def and g with the NUL; with 1 the NUL comes in a read of its own.
    for (const std::size_t chunk : {0, 1, 3}) {
      SCOPED_TRACE(chunk);
      const auto reader = chunk == 0 ? TextReader::from_text(row.raw)
                                     : TextReader::open(dir.write("dump.sql", row.raw), chunk);
      ASSERT_NE(reader, nullptr);
      reader->read_as(TextReader::Reading::bytes);
      EXPECT_EQ(read_rest(*reader), row.delivered);
      EXPECT_EQ(reader->ended_at_nul(), row.nul);
      reader->seek({0, 1});
      // An empty text has no first character to skip, and substr(1) on an empty string would
      // throw.
      const std::size_t skipped = std::min<std::size_t>(1, row.delivered.size());
      EXPECT_EQ(read_rest(*reader), row.delivered.substr(skipped));
      EXPECT_EQ(reader->ended_at_nul(), row.nul);
      // The reader stands at its end here, yet the whole text is expected next, so changing the
      // way of reading also goes back to the start.
      reader->read_as(TextReader::Reading::text);
      EXPECT_EQ(read_rest(*reader), delivered(row.raw));
      // In text mode a NUL is a character like others, so it never counts as the end.
      EXPECT_FALSE(reader->ended_at_nul());
    }
  }
}

TEST(TextReader, TheEndStaysUntilTheReaderIsRewound) {
  ScratchDirectory dir;
  // The literal is split because c and d are hex digits and would be taken into the \x1A escape.
  const std::string raw = "ab\x1A" "cd\n";
  const auto in_memory = TextReader::from_text(raw);
  const auto from_file = TextReader::open(dir.write("schema.sql", raw));
  ASSERT_NE(from_file, nullptr);
  for (TextReader* reader : {in_memory.get(), from_file.get()}) {
    EXPECT_EQ(read_rest(*reader), "ab");
    // Asked twice, since a reader that moved past the Ctrl-Z would deliver "cd" on a later call.
    EXPECT_EQ(reader->get(), TextReader::end_of_file);
    EXPECT_EQ(reader->get(), TextReader::end_of_file);
    reader->rewind();
    EXPECT_EQ(reader->get(), 'a');
    reader->rewind();
    EXPECT_EQ(read_rest(*reader), "ab");
    // Reading on at the end brings nothing, so what the readers made of the characters at
    // hand stays good.
    const std::uint64_t count = reader->fill_count();
    EXPECT_FALSE(reader->fill());
    EXPECT_EQ(reader->fill_count(), count);
  }
}

// Carriage returns on both sides of every 64 KiB mark, a whole 128 KiB stretch of nothing but
// carriage returns starting at such a mark, and a Ctrl-Z right on one.
std::string large_raw_text() {
  constexpr std::size_t kib64 = 64 * 1024;
  std::string raw;
  for (int line = 0; raw.size() < 7 * kib64; ++line) raw += "line " + std::to_string(line) + "\r\n";
  // Puts a carriage return on the last byte before each mark and on the first byte after it, so a
  // pair lies across each possible read edge of 64 KiB.
  for (std::size_t mark = kib64; mark < raw.size(); mark += kib64) {
    raw[mark - 1] = '\r';
    raw[mark] = '\r';
  }
  for (std::size_t at = 2 * kib64; at < 4 * kib64; ++at) raw[at] = '\r';
  // This is at 320 KiB of a text of at least 448 KiB, so a good part of the file lies after the
  // end and must not be delivered.
  raw[5 * kib64] = '\x1A';
  return raw;
}

TEST(TextReader, ReadsALargeFileAcrossItsReadBoundariesAndPushesBackAnywhere) {
  ScratchDirectory dir;
  const std::string raw = large_raw_text();
  const std::string expected = delivered(raw);
  const auto reader = TextReader::open(dir.write("large.sql", raw));
  ASSERT_NE(reader, nullptr);
  std::string text;
  for (int ch = reader->get(); ch != TextReader::end_of_file; ch = reader->get()) {
    // Each character is pushed back and taken again, including the first one after a new read,
    // where the character before it may no longer be at hand.
    reader->unget();
    ASSERT_EQ(reader->get(), ch) << "at delivered character " << text.size();
    text.push_back(static_cast<char>(ch));
  }
  // The sizes are compared first because they are short to print, while the texts themselves are
  // only checked for being equal.
  EXPECT_EQ(text.size(), expected.size());
  EXPECT_TRUE(text == expected);
  reader->rewind();
  EXPECT_TRUE(read_rest(*reader) == expected);
}

TEST(TextReader, RewindsFromThePartOfAFileReadLast) {
  ScratchDirectory dir;
  const std::string raw = large_raw_text();
  const auto reader = TextReader::open(dir.write("large.sql", raw));
  ASSERT_NE(reader, nullptr);
  // The first 128 KiB of the file deliver fewer characters than this and the next 128 KiB none at
  // all. The reader is therefore more than 256 KiB into the file when it is rewound, but not yet
  // at the Ctrl-Z.
  for (std::size_t taken = 0; taken < 150 * 1024; ++taken) reader->get();
  reader->rewind();
  EXPECT_TRUE(read_rest(*reader) == delivered(raw));
}

TEST(TextReader, GoesBackToAPositionItGaveWhateverTheReadsAndCarriageReturnsBeforeIt) {
  ScratchDirectory dir;
  std::string raw;
  for (int line = 0; line < 60; ++line) raw += (line % 3 == 0 ? "a\r\r\nbc\r\n" : "word\n");
  raw += "\r\r\r\rend\x1A" "after";
  const std::string expected = delivered(raw);
  const std::string path = dir.write("schema.sql", raw);
  // Reads of one, a few and many bytes; a read may even bring nothing but carriage returns.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(chunk);
    const auto from_file = TextReader::open(path, chunk);
    ASSERT_NE(from_file, nullptr);
    const auto in_memory = TextReader::from_text(raw);
    for (TextReader* reader : {from_file.get(), in_memory.get()}) {
      std::vector<TextPosition> positions;
      reader->rewind();
      // One step more than there are characters, so that the last position saved is the one at the
      // end.
      for (std::size_t taken = 0; taken <= expected.size(); ++taken) {
        positions.push_back(reader->position());
        reader->get();
      }
      // At the end, however often the end has been met, the position is one at the end.
      reader->get();
      const TextPosition at_the_end = reader->position();
      // Leaving the end and coming back shows that the saved position itself leads there, and not
      // just that the reader was still standing at it.
      reader->seek(positions.front());
      reader->seek(at_the_end);
      EXPECT_EQ(reader->get(), TextReader::end_of_file);
      // Backwards, so that every seek comes from further on in the file.
      for (std::size_t taken = expected.size() + 1; taken-- > 0;) {
        reader->seek(positions[taken]);
        ASSERT_EQ(read_rest(*reader), expected.substr(taken)) << "at character " << taken;
      }
    }
  }
}

// Goes to every offset below `past` backwards, then forwards by leaps, then back within the read
// at hand, each time reading on to the end of `text`.
void read_back_by_offsets(TextReader& reader, const std::string& text, std::size_t past) {
  std::vector<std::size_t> offsets;
  for (std::size_t at = past; at-- > 0;) offsets.push_back(at);
  // Steps of 13 do not follow the line lengths, so the seeks land at varying places in the lines.
  for (std::size_t at = 0; at <= text.size(); at += 13) offsets.push_back(at);
  for (const std::size_t at : offsets) {
    reader.seek_byte(at);
    ASSERT_EQ(read_rest(reader), at < text.size() ? text.substr(at) : "") << "at byte " << at;
  }
  // For the text built by the test below, byte 5 is the Ctrl-Z of the first line, which must come
  // back as a plain byte. Going to byte 4 is then a step back of two from where the reader stands.
  reader.seek_byte(5);
  EXPECT_EQ(reader.get(), static_cast<unsigned char>(text[5]));
  reader.seek_byte(4);
  EXPECT_EQ(read_rest(reader), text.substr(4));
}

// Read as bytes, the offset of a byte that the text reached is a place to go back to, from
// anywhere in the file; so is the end of a file, or any offset past it.
TEST(TextReader, ReadAsBytesGoesToAByteByItsOffset) {
  ScratchDirectory dir;
  std::string text;
  for (int line = 0; line < 40; ++line) text += line % 3 == 0 ? "a\r\r\nb\x1A\n" : "word\n";
  for (const bool nul : {false, true}) {
    SCOPED_TRACE(nul ? "ended by a NUL" : "ended by the end of the file");
    const std::string raw = nul ? text + '\0' + "after" : text;
    const std::string path = dir.write("dump.sql", raw);
    for (const std::size_t chunk : {0, 1, 7, 4096}) {  // 0: the text in memory
      SCOPED_TRACE(chunk);
      const auto reader = chunk == 0 ? TextReader::from_text(raw) : TextReader::open(path, chunk);
      ASSERT_NE(reader, nullptr);
      reader->read_as(TextReader::Reading::bytes);
      // With a NUL the offsets stop at the NUL itself, because the bytes after it were never
      // reached as text. Without one they go on to two past the end of the file, where nothing is
      // left to read.
      read_back_by_offsets(*reader, text, nul ? text.size() + 1 : text.size() + 3);
    }
  }
}

TEST(TextReader, ItsStampChangesWithTheFileButNotWithReading) {
  ScratchDirectory dir;
  const std::string path = dir.write("schema.sql", "CREATE TABLE t (\n");
  const auto reader = TextReader::open(path);
  ASSERT_NE(reader, nullptr);
  const FileStamp before = reader->stamp();
  EXPECT_TRUE(before.identity.known);
  read_rest(*reader);
  reader->rewind();
  EXPECT_EQ(reader->stamp(), before);
  // The stream is a temporary that is closed at the end of this statement, so the added bytes are
  // in the file before the next stamp is taken. The size has changed by then even if the clock has
  // not moved on.
  std::ofstream(path, std::ios::binary | std::ios::app) << "x INT);\n";
  EXPECT_NE(reader->stamp(), before);
  const auto in_memory = TextReader::from_text("CREATE TABLE t (\n");
  // Text in memory cannot change, and its stamp says so instead of naming a file.
  EXPECT_TRUE(in_memory->stamp().fixed);
  EXPECT_EQ(in_memory->stamp(), in_memory->stamp());
}

TEST(TextReader, CopiesAPipeOpenedByPathSoThatItCanBeRewound) {
  ScratchDirectory dir;
  const std::string fifo = dir.path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // More than a pipe holds at once, so the copy has to take it in several reads.
  std::string raw;
  for (int line = 0; line < 20000; ++line) raw += "word " + std::to_string(line) + "\r\n";
  raw += "last\x1A" "after";
  // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs its
  // own thread while the main one calls open.
  std::thread writer([&] {
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    for (std::size_t done = 0; done < raw.size();) {
      // A write to a pipe may take only part of the bytes, so the loop goes on from what was
      // taken.
      const ssize_t put = ::write(fd, raw.data() + done, raw.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::close(fd);
  });
  const auto reader = TextReader::open(fifo);
  // Joined before the ASSERT, because returning from the test with a thread still joinable would
  // terminate the program.
  writer.join();
  ASSERT_NE(reader, nullptr);
  const std::string expected = delivered(raw);
  EXPECT_TRUE(read_rest(*reader) == expected);
  reader->rewind();
  EXPECT_TRUE(read_rest(*reader) == expected);
}

TEST(TextReader, OpenGivesNothingForAMissingFileOrADirectory) {
  ScratchDirectory dir;
  // The empty name gives the directory itself, and the last path has a folder that does not exist.
  for (const std::string& path : {dir.path("missing.sql"), dir.path(""), dir.path("no/such.sql")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(TextReader::open(path), nullptr);
  }
}

// Each piece is handed to a write of its own, and stored is what the file should hold after all of
// them.
struct Written {
  std::vector<std::string> pieces;
  std::string stored;
};

TEST(TextWriter, StoresEveryLineFeedAsCarriageReturnAndLineFeed) {
  ScratchDirectory dir;
  std::string many_lines_written;
  std::string many_lines_stored;
  for (int line = 0; line < 30000; ++line) {
    many_lines_written += "INSERT " + std::to_string(line) + "\n";
    many_lines_stored += "INSERT " + std::to_string(line) + "\r\n";
  }
  const std::vector<Written> cases = {
      {{"a\nb\n\n"}, "a\r\nb\r\n\r\n"},
      {{"x\r\n"}, "x\r\r\n"},
      {{"no line end"}, "no line end"},
      {{"a", "\n", "", "b"}, "a\r\nb"},
      {{"\n\n"}, "\r\n\r\n"},
      {{many_lines_written}, many_lines_stored},
  };
  for (const Written& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.pieces.front().substr(0, 20)));
    auto writer = TextWriter::open(dir.path("out.sql"), TextWriter::Mode::create);
    ASSERT_NE(writer, nullptr);
    for (const std::string& piece : text.pieces) {
      EXPECT_EQ(writer->write(piece), TextWriter::Written::whole);
    }
    EXPECT_TRUE(writer->close());
    EXPECT_TRUE(dir.read("out.sql") == text.stored);
  }
}

TEST(TextWriter, CreateEmptiesTheFileAndAppendKeepsItsBytes) {
  ScratchDirectory dir;
  struct ModeCase {
    TextWriter::Mode mode;
    bool exists;
    std::string stored;
  };
  const std::vector<ModeCase> cases = {
      {TextWriter::Mode::create, true, "new\r\n"},
      {TextWriter::Mode::create, false, "new\r\n"},
      {TextWriter::Mode::append, true, "old\nbytes\rnew\r\n"},
      {TextWriter::Mode::append, false, "new\r\n"},
  };
  for (const ModeCase& mode : cases) {
    SCOPED_TRACE(std::string(mode.mode == TextWriter::Mode::create ? "create" : "append") +
                 (mode.exists ? " an existing file" : " a new file"));
    // The row before left its file behind, so it is removed to give each row the starting state it
    // names.
    std::filesystem::remove(dir.path("out.sql"));
    if (mode.exists) dir.write("out.sql", "old\nbytes\r");
    auto writer = TextWriter::open(dir.path("out.sql"), mode.mode);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->write("new\n"), TextWriter::Written::whole);
    EXPECT_TRUE(writer->close());
    // Appending converts only the new text: the bare line feed and the carriage return of the old
    // bytes stay as they were.
    EXPECT_EQ(dir.read("out.sql"), mode.stored);
  }
}

TEST(TextWriter, CreateEmptiesTheFileEvenWhenNothingIsWritten) {
  ScratchDirectory dir;
  dir.write("out.sql", "old\n");
  auto writer = TextWriter::open(dir.path("out.sql"), TextWriter::Mode::create);
  ASSERT_NE(writer, nullptr);
  // Read before close, which shows that opening alone has already emptied the file.
  EXPECT_EQ(dir.read("out.sql"), "");
  EXPECT_TRUE(writer->close());
}

TEST(TextWriter, EachWriteIsInTheFileWhenItReturnsAndNothingIsHeldBack) {
  ScratchDirectory dir;
  auto writer = TextWriter::open(dir.path("out.sql"), TextWriter::Mode::create);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->write("one;\n"), TextWriter::Written::whole);
  EXPECT_EQ(dir.read("out.sql"), "one;\r\n");
  EXPECT_EQ(writer->write("two;\n"), TextWriter::Written::whole);
  EXPECT_EQ(dir.read("out.sql"), "one;\r\ntwo;\r\n");
  // The writer is destroyed without a close, and the file must not change, as there was nothing
  // left to write.
  writer.reset();
  EXPECT_EQ(dir.read("out.sql"), "one;\r\ntwo;\r\n");
}

TEST(TextWriter, AFullDeviceWritesNothing) {
  for (const TextWriter::Mode mode : {TextWriter::Mode::create, TextWriter::Mode::append}) {
    SCOPED_TRACE(mode == TextWriter::Mode::create ? "create" : "append");
    auto writer = TextWriter::open("/dev/full", mode);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->write("statement;\n"), TextWriter::Written::nothing);
    // The second write is refused as well, so a failure is reported each time and not only once.
    EXPECT_EQ(writer->write("more\n"), TextWriter::Written::nothing);
  }
}

// A file-size limit of a few bytes for this process, with SIGXFSZ ignored, while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    // Only the soft limit is lowered. The hard limit stays, since an ordinary process could not
    // raise it again in the destructor.
    const struct rlimit limit {bytes, previous_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails with
    // an error that the writer can handle.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }

 private:
  struct rlimit previous_ {};
  void (*previous_handler_)(int) = nullptr;
};

TEST(TextWriter, AWriteThatFailsPartWayIsCutBackAndEndsTheWriting) {
  ScratchDirectory dir;
  for (const TextWriter::Mode mode : {TextWriter::Mode::create, TextWriter::Mode::append}) {
    SCOPED_TRACE(mode == TextWriter::Mode::create ? "create" : "append");
    dir.write("out.sql", "old;\n");
    auto writer = TextWriter::open(dir.path("out.sql"), mode);
    ASSERT_NE(writer, nullptr);
    const std::string before = mode == TextWriter::Mode::create ? "one;\r\n" : "old;\none;\r\n";
    {
      // Leaves room for the first write and four bytes more. In append mode the old 5 bytes and
      // the new 6 make 11, so the limit is 15, and the DELETE statement fails after part of it is
      // stored.
      const FileSizeLimit limit(before.size() + 4);
      EXPECT_EQ(writer->write("one;\n"), TextWriter::Written::whole);
      // The result is nothing, not a part, because the bytes that did fit are cut off again.
      EXPECT_EQ(writer->write("DELETE FROM t\nWHERE id = 7;\n"), TextWriter::Written::nothing);
    }
    // Once a write has failed, the file takes nothing more, though it now could.
    EXPECT_EQ(writer->write("two;\n"), TextWriter::Written::nothing);
    // Closing still succeeds, as the failure was already reported by the writes.
    EXPECT_TRUE(writer->close());
    EXPECT_EQ(dir.read("out.sql"), before);
  }
}

TEST(TextWriter, AWholeWriteCanBeCutOffAgainDownToTheFirstAndNoFurther) {
  ScratchDirectory dir;
  dir.write("out.sql", "old;\n");
  auto writer = TextWriter::open(dir.path("out.sql"), TextWriter::Mode::append);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->write("one;\n"), TextWriter::Written::whole);
  const std::optional<TextWriter::Span> one = writer->last_written();
  ASSERT_TRUE(one.has_value());
  // Offsets count stored bytes: "old;\n" fills 0 to 4, and "one;\n" becomes 6 bytes with its
  // carriage return, so it ends at 11.
  EXPECT_EQ(one->start, 5U);
  EXPECT_EQ(one->end, 11U);
  EXPECT_EQ(writer->write("two\nlines;\n"), TextWriter::Written::whole);
  const std::optional<TextWriter::Span> two = writer->last_written();
  ASSERT_TRUE(two.has_value());
  // The last one first; then the one before it, which the file now ends with.
  EXPECT_EQ(writer->cut_off(*two), TextWriter::Cut::done);
  // After a cut there is no last write to report, so a caller who wants to go back further must
  // have kept the earlier span, as this test does.
  EXPECT_FALSE(writer->last_written().has_value());
  EXPECT_EQ(dir.read("out.sql"), "old;\none;\r\n");
  // Allowed because the file ends at 11 again, which is where this span ends.
  EXPECT_EQ(writer->cut_off(*one), TextWriter::Cut::done);
  EXPECT_EQ(dir.read("out.sql"), "old;\n");
  // The file is written on after a cut, where it now ends.
  EXPECT_EQ(writer->write("three;\n"), TextWriter::Written::whole);
  EXPECT_TRUE(writer->close());
  EXPECT_EQ(dir.read("out.sql"), "old;\nthree;\r\n");
}

TEST(TextWriter, NothingIsCutWhenTheFileNoLongerEndsWhereTheWriteEnded) {
  ScratchDirectory dir;
  auto writer = TextWriter::open(dir.path("out.sql"), TextWriter::Mode::create);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->write("one;\n"), TextWriter::Written::whole);
  const std::optional<TextWriter::Span> one = writer->last_written();
  ASSERT_TRUE(one.has_value());
  // Another program adds to the file: its bytes would go with the cut.
  {
    auto other = TextWriter::open(dir.path("out.sql"), TextWriter::Mode::append);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->write("theirs;\n"), TextWriter::Written::whole);
  }
  // The file now ends at 15 and the span at 6. Cutting back to the start of the span would take
  // the 9 bytes of the other writer too, so the cut is refused.
  EXPECT_EQ(writer->cut_off(*one), TextWriter::Cut::changed);
  EXPECT_EQ(dir.read("out.sql"), "one;\r\ntheirs;\r\n");
  EXPECT_TRUE(writer->close());
}

TEST(TextWriter, AWriteToAFileThatIsNotRegularCannotBeCutBack) {
  // The device takes the bytes but keeps none, so there is no file end to compare a span with.
  auto writer = TextWriter::open("/dev/null", TextWriter::Mode::append);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(writer->write("one;\n"), TextWriter::Written::whole);
  EXPECT_FALSE(writer->last_written().has_value());
  // The span is made by hand, as the writer gave none. It has the 6 bytes that "one;\n" takes when
  // stored, and is refused all the same.
  EXPECT_EQ(writer->cut_off(TextWriter::Span{0, 6}), TextWriter::Cut::changed);
}

TEST(TextWriter, OpenGivesNothingForADirectoryOrAMissingFolder) {
  ScratchDirectory dir;
  for (const TextWriter::Mode mode : {TextWriter::Mode::create, TextWriter::Mode::append}) {
    EXPECT_EQ(TextWriter::open(dir.path(""), mode), nullptr);
    EXPECT_EQ(TextWriter::open(dir.path("no/out.sql"), mode), nullptr);
  }
}

}  // namespace
}  // namespace tablewright
