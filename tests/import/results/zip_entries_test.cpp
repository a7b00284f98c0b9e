/*
 * Tests the zip reader by building archives in memory with kwtest::MakeZip, then listing and
 * unpacking them through ListZipEntries and UnpackZipEntry. Damage is done by patching
 * little-endian fields at known offsets of a one-entry archive. Those offsets are found by
 * LayoutOf from the end record. Each case is checked against the exact text of the first refusal
 * that UnpackAll returns, and Message turns success into a fixed marker so that every outcome
 * compares as a plain string.
 */
#include "import/zip_entries.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/zip_writer.h"

namespace kw {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(std::string_view text) { return {text.begin(), text.end()}; }

// Reads a little-endian 32-bit field, the byte order of every zip field: bytes 01 02 00 00 give
// 0x201, which is 513.
std::uint32_t Get32(const Bytes& b, std::size_t at) {
  return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8 | std::uint32_t{b[at + 2]} << 16 |
         std::uint32_t{b[at + 3]} << 24;
}

// Writes the low 16 bits of v little-endian and drops any higher bits, which is why Set32 passes
// each half separately.
void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}

// Where the parts of a zip of one entry lie.
struct Layout {
  std::size_t end;        // end record
  std::size_t directory;  // the entry's central header
};

// Assumes the archive has no comment, so the end record is its last 22 bytes; offset 16 of that
// record is where the central directory starts, and with a single entry that is the entry's own
// central header.
Layout LayoutOf(const Bytes& zip) {
  const std::size_t end = zip.size() - 22;
  return {end, Get32(zip, end + 16)};
}

// Every entry unpacked, or the first refusal.
Result<std::vector<std::pair<std::string, Bytes>>> UnpackAll(const Bytes& zip, std::size_t maxBytes = 1 << 20) {
  auto entries = ListZipEntries("archiv.zip", zip);
  if (!entries) return entries.error();
  std::vector<std::pair<std::string, Bytes>> out;
  for (const ZipEntryInfo& e : *entries) {
    // Folders yield no pair, so the result can be shorter than the listing: four entries with one
    // folder give three.
    if (e.isFolder()) continue;
    auto data = UnpackZipEntry("archiv.zip", zip, e, maxBytes);
    if (!data) return data.error();
    out.emplace_back(e.name, std::move(*data));
  }
  return out;
}

std::string Message(const Bytes& zip, std::size_t maxBytes = 1 << 20) {
  auto all = UnpackAll(zip, maxBytes);
  // "(gelesen)" stands for success and differs from every expected error text, so one string
  // comparison checks both the outcome and the message.
  return all ? std::string("(gelesen)") : all.error().message;
}

Bytes Repeated(std::string_view text, std::size_t times) {
  Bytes out;
  for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), text.begin(), text.end());
  return out;
}

TEST(ZipEntries, UnpacksStoredAndDeflatedEntries) {
  const std::vector<std::pair<std::string, Bytes>> entries = {
      {"a.csv", ToBytes("Datum;Z1\n")},
      {"leer.txt", {}},
      {"ordner/", {}},
      {"ordner/groß.csv", Repeated("13.02.2004;16;29;32;36;41;7;9\n", 5000)},
  };
  // Both ways of storing are run; MakeZip keeps empty data unpacked even when deflating, so only
  // entry 3 switches its method between 8 and 0.
  for (const bool deflate : {true, false}) {
    SCOPED_TRACE(deflate);
    const Bytes zip = kwtest::MakeZip(entries, deflate);
    ASSERT_TRUE(LooksLikeZip(zip));
    auto listed = ListZipEntries("archiv.zip", zip);
    ASSERT_TRUE(listed) << listed.error().message;
    ASSERT_EQ(listed->size(), 4u);
    EXPECT_EQ((*listed)[3].method, deflate ? 8 : 0);
    // "ordner/" ends in a slash and must be listed as a folder.
    EXPECT_TRUE((*listed)[2].isFolder());
    auto all = UnpackAll(zip);
    ASSERT_TRUE(all) << all.error().message;
    // The folder is dropped, so the unpacked entries are inputs 0, 1 and 3; the last holds 5000
    // rows of 30 bytes, 150000 bytes in all.
    ASSERT_EQ(all->size(), 3u);
    EXPECT_EQ((*all)[0], entries[0]);
    EXPECT_EQ((*all)[1], entries[1]);
    EXPECT_EQ((*all)[2], entries[3]);
  }
}

TEST(ZipEntries, FindsTheDirectoryBehindAComment) {
  Bytes zip = kwtest::MakeZip({{"a.csv", ToBytes("x")}});
  // A comment that holds the end record's signature itself must not mislead the search.
  const std::string comment = "Archiv PK\x05\x06 der Ziehungen";
  // While the comment is empty, the end record's last two bytes are its comment length, so setting
  // them to the comment's size and appending it keeps the archive valid.
  Set16(zip, zip.size() - 2, static_cast<std::uint32_t>(comment.size()));
  zip.insert(zip.end(), comment.begin(), comment.end());
  auto all = UnpackAll(zip);
  ASSERT_TRUE(all) << all.error().message;
  EXPECT_EQ(all->at(0).second, ToBytes("x"));
}

// One way of harming the intact archive, and the exact message it must produce; `what` only labels
// a failing case.
struct DamageCase {
  const char* what;
  std::function<void(Bytes&, const Layout&)> damage;
  std::string message;
};

TEST(ZipEntries, RefusesDamagedAndForeignArchives) {
  // 200 rows of 30 bytes make 6000 bytes, so an announced size of 100 is too small and one of
  // 100000 too large.
  const Bytes text = Repeated("13.02.2004;16;29;32;36;41;7;9\n", 200);
  const std::string damaged = "\"archiv.zip\" ist beschädigt oder unvollständig: ";
  const std::string entry = "\"archiv.zip: a.csv\" ";
  // Offsets follow the zip format: in the end record 4 is the disk number, 8 and 10 are the entry
  // counts and 16 is the directory offset; in the central header 8 is the flags, 10 the method, 16
  // the CRC, 20 the packed size, 24 the unpacked size, 28 the name length and 42 the local
  // header's offset. Byte 35 is the first packed byte, after the 30-byte local header and the
  // 5-byte name "a.csv", and byte 8 is the local header's method.
  const std::vector<DamageCase> cases = {
      {"cut short", [](Bytes& z, const Layout&) { z.resize(z.size() - 1); },
       damaged + "das Inhaltsverzeichnis des Zip-Archivs fehlt."},
      {"no zip at all", [](Bytes& z, const Layout&) { z.assign(30, 'P'); },
       damaged + "das Inhaltsverzeichnis des Zip-Archivs fehlt."},
      {"directory beyond the end",
       [](Bytes& z, const Layout& l) { Set32(z, l.end + 16, static_cast<std::uint32_t>(l.end - 10)); },
       damaged + "das Inhaltsverzeichnis liegt außerhalb der Datei."},
      {"more entries than the directory holds", [](Bytes& z, const Layout& l) {
         // Both counts become 2 while the directory's byte size still covers one header, so a
         // second header would have to lie beyond it.
         Set16(z, l.end + 8, 2);
         Set16(z, l.end + 10, 2);
       },
       damaged + "das Inhaltsverzeichnis ist kürzer als angegeben."},
      {"name longer than the directory", [](Bytes& z, const Layout& l) { Set16(z, l.directory + 28, 200); },
       damaged + "das Inhaltsverzeichnis ist kürzer als angegeben."},
      {"zip64", [](Bytes& z, const Layout& l) { Set32(z, l.end + 16, 0xFFFFFFFF); },
       "\"archiv.zip\" ist ein Zip64-Archiv; solche Archive kann ich nicht lesen."},
      {"zip64 entry", [](Bytes& z, const Layout& l) { Set32(z, l.directory + 24, 0xFFFFFFFF); },
       "\"archiv.zip\" ist ein Zip64-Archiv; solche Archive kann ich nicht lesen."},
      {"second part of a set", [](Bytes& z, const Layout& l) { Set16(z, l.end + 4, 1); },
       "\"archiv.zip\" ist ein Teil eines mehrteiligen Zip-Archivs; solche Archive kann ich nicht lesen."},
      {"encrypted", [](Bytes& z, const Layout& l) { Set16(z, l.directory + 8, 1); },
       entry + "ist verschlüsselt; verschlüsselte Zip-Archive kann ich nicht lesen."},
      {"AES", [](Bytes& z, const Layout& l) { Set16(z, l.directory + 10, 99); },
       entry + "ist verschlüsselt; verschlüsselte Zip-Archive kann ich nicht lesen."},
      {"bzip2", [](Bytes& z, const Layout& l) { Set16(z, l.directory + 10, 12); },
       entry + "ist mit einem Verfahren gepackt, das ich nicht lesen kann (Methode 12)."},
      {"header elsewhere", [](Bytes& z, const Layout& l) { Set32(z, l.directory + 42, 7); },
       entry + "ist beschädigt: sein Kopf fehlt."},
      {"header beyond the end", [](Bytes& z, const Layout& l) { Set32(z, l.directory + 42, 0xFFFFFFF0); },
       entry + "ist beschädigt: sein Kopf fehlt."},
      {"data beyond the end", [](Bytes& z, const Layout& l) { Set32(z, l.directory + 20, 0x7FFFFFFF); },
       entry + "ist beschädigt: die Daten reichen über das Ende der Datei hinaus."},
      {"methods disagree", [](Bytes& z, const Layout&) { Set16(z, 8, 0); },
       entry + "ist beschädigt: Kopf und Inhaltsverzeichnis widersprechen sich."},
      {"longer than announced", [](Bytes& z, const Layout& l) { Set32(z, l.directory + 24, 100); },
       entry + "ist beschädigt: ausgepackt länger als angegeben."},
      {"shorter than announced", [](Bytes& z, const Layout& l) { Set32(z, l.directory + 24, 100000); },
       entry + "ist beschädigt: ausgepackt kürzer als angegeben."},
      {"data cut", [](Bytes& z, const Layout& l) { Set32(z, l.directory + 20, Get32(z, l.directory + 20) - 5); },
       entry + "ist beschädigt: die gepackten Daten brechen ab."},
      {"not deflate", [](Bytes& z, const Layout&) { z[35] = 0xFF; },
       entry + "ist beschädigt: die gepackten Daten sind nicht lesbar."},
      {"wrong CRC", [](Bytes& z, const Layout& l) { z[l.directory + 16] ^= 1; },
       entry + "ist beschädigt: die Prüfsumme stimmt nicht."},
  };
  const Bytes zip = kwtest::MakeZip({{"a.csv", text}});
  for (const DamageCase& c : cases) {
    Bytes bad = zip;
    // The layout comes from the intact copy, so a case that resizes or overwrites `bad` still gets
    // the original offsets.
    c.damage(bad, LayoutOf(zip));
    // `what` is printed only when the message differs, naming the failing case.
    EXPECT_EQ(Message(bad), c.message) << c.what;
  }
  // Stored data must be exactly as long as announced.
  Bytes stored = kwtest::MakeZip({{"a.csv", text}}, false);
  // The unpacked size becomes 10 while 6000 bytes are stored; the expected text is the size
  // contradiction, not the "shorter than announced" one used for deflated data.
  Set32(stored, LayoutOf(stored).directory + 24, 10);
  EXPECT_EQ(Message(stored), entry + "ist beschädigt: seine Größenangaben widersprechen sich.");
}

// A bomb stops at the limit: announced too large it is not unpacked at all, announced small it
// is cut one byte after the announced size.
TEST(ZipEntries, StopsBombsAtTheLimit) {
  // One MiB of zeros deflates to a small body, while the announced unpacked size stays 1048576
  // bytes.
  const Bytes zeros(1 << 20, 0);
  const Bytes zip = kwtest::MakeZip({{"bombe.csv", zeros}});
  const std::string entry = "\"archiv.zip: bombe.csv\" ";
  const std::string noResults = " und damit keine Datei mit Ergebnissen.";
  // The announced 1048576 bytes exceed the limit of 1000, and the message names that limit.
  EXPECT_EQ(Message(zip, 1000), entry + "ist ausgepackt größer als 1000 Bytes" + noResults);
  // The limit is inclusive: exactly 1048576 bytes are read, while a limit one byte lower refuses
  // them.
  EXPECT_EQ(Message(zip, std::size_t{1} << 20), "(gelesen)");
  EXPECT_EQ(Message(zip, (std::size_t{1} << 20) - 1), entry + "ist ausgepackt größer als 1048575 Bytes" + noResults);
  Bytes lying = zip;
  // 999 announced bytes fit the limit of 1000, so the refusal comes as longer than announced, not
  // as larger than the limit.
  Set32(lying, LayoutOf(zip).directory + 24, 999);
  EXPECT_EQ(Message(lying, 1000), entry + "ist beschädigt: ausgepackt länger als angegeben.");
}

TEST(ZipEntries, NamesInMessages) {
  // LastPathPart keeps what follows the last '/' or '\\' and drops a trailing slash, as the four
  // cases show.
  EXPECT_EQ(LastPathPart("a/b/euromillions.csv"), "euromillions.csv");
  EXPECT_EQ(LastPathPart("euromillions.csv"), "euromillions.csv");
  EXPECT_EQ(LastPathPart("a\\b.csv"), "b.csv");
  EXPECT_EQ(LastPathPart("ordner/"), "ordner");
}

}  // namespace
}  // namespace kw
