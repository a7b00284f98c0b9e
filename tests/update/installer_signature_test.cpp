// The installer's signature file: its strict format, the checks on a downloaded installer, and
// the maker's key files.
#include "update/installer_signature.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include "core/program.h"
#include "support/temp_dir.h"

namespace kw::update {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Copies each char into one byte, so text can be passed to functions that take raw bytes; the
// "\x01\x02\xff" in kInstaller come through unchanged.
Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A self-extracting archive starts with a shell script: text, but no web page.
const Bytes kInstaller = ToBytes("#!/bin/sh\n# Kugelwerk\nexit 0\n\x01\x02\xff binary part");
// The tests rely on this being newer than kProgramVersion, so that a file the maker signed for it
// passes the version check; the "version raised after signing" case edits exactly the text
// "Version: 99.1".
constexpr const char* kNewer = "99.1";

// Each call makes a new pair, so two calls give a maker and a stranger whose keys differ; a
// failure is reported with the error's message.
KeyPair Keys() {
  auto keys = MakeKeyPair();
  EXPECT_TRUE(keys) << keys.error().message;
  return *keys;
}

// Returns the whole signature file as bytes, which is the form ParseInstallerSignature and
// VerifyInstaller take.
Bytes Sign(const Bytes& installer, const std::string& version, const KeyPair& keys) {
  auto text = SignInstaller(installer, version, keys);
  EXPECT_TRUE(text) << text.error().message;
  return ToBytes(*text);
}

TEST(InstallerSignatureFile, WrittenAndReadBackFieldByField) {
  const KeyPair keys = Keys();
  const Bytes file = Sign(kInstaller, "1.7.2.0", keys);
  auto parsed = ParseInstallerSignature(file);
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed->version, "1.7.2.0");
  EXPECT_EQ(parsed->bytes, kInstaller.size());
  EXPECT_EQ(parsed->sha256, Sha256Hex(kInstaller));
  // The parsed signature has a fixed length of 128 characters, whatever the installer.
  EXPECT_EQ(parsed->signature.size(), 128u);
  // Writing the parsed fields back gives the downloaded text byte for byte, so each set of fields
  // has exactly one valid spelling.
  EXPECT_EQ(SignatureFileText(*parsed), std::string(file.begin(), file.end()));
  // rfind(text, 0) can only match at position 0, so comparing it with 0 is a starts-with test;
  // here it fixes the header and the Version, Bytes and SHA-256 lines in that order, each ending
  // in a bare "\n".
  EXPECT_EQ(std::string(file.begin(), file.end()).rfind("Kugelwerk-Installer-Signatur 1\nVersion: 1.7.2.0\nBytes: " +
                                                            std::to_string(kInstaller.size()) + "\nSHA-256: ",
                                                        0),
            0u);
  // The known digest of "abc": the hash is SHA-256 and written in lower-case hex.
  EXPECT_EQ(Sha256Hex(ToBytes("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(InstallerSignatureFile, AnythingButTheExactFormatIsRefused) {
  // good is a valid file from a fresh key pair; every case below spoils it in one place only, so a
  // refusal can only come from that change.
  const std::string good = [] {
    const Bytes b = Sign(kInstaller, "1.7.2.0", Keys());
    return std::string(b.begin(), b.end());
  }();
  // Replaces only the first match: replace("\n", "\r\n") changes just the line end after the
  // header. Every from must occur in good, or std::string::replace gets npos and throws.
  const auto replace = [&good](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // The size line as written, e.g. "Bytes: 44" for the 44-byte kInstaller; the size cases rewrite
  // only this line.
  const std::string sizeLine = "Bytes: " + std::to_string(kInstaller.size());
  struct Case {
    const char* name;
    std::string text;
  };
  // The cases show that the parser takes exactly five newline-ended lines (header, Version, Bytes,
  // SHA-256, Signatur) in that order, a positive decimal size without sign or leading zero, and a
  // 64-digit lower-case hash. "hash in capitals" keeps the length and changes only the last digit
  // to 'A'; "hash too short" drops two digits, leaving 62.
  const Case cases[] = {
      {"empty", ""},
      {"no final line end", good.substr(0, good.size() - 1)},
      {"Windows line ends", replace("\n", "\r\n")},
      {"a sixth line", good + "Kommentar: ja\n"},
      {"a blank line at the end", good + "\n"},
      {"other header", replace("Signatur 1", "Signatur 2")},
      {"version missing", replace("Version: 1.7.2.0", "Version: ")},
      {"version with a blank at its end", replace("Version: 1.7.2.0", "Version: 1.7.2.0 ")},
      {"version too long", replace("Version: 1.7.2.0", "Version: 1.7.2.0.0.0.0")},
      {"size with a leading zero", replace(sizeLine, "Bytes: 0" + std::to_string(kInstaller.size()))},
      {"size zero", replace(sizeLine, "Bytes: 0")},
      {"size not a number", replace(sizeLine, "Bytes: 12a")},
      {"size with a sign", replace(sizeLine, "Bytes: +" + std::to_string(kInstaller.size()))},
      {"size too long", replace(sizeLine, "Bytes: 1234567890123")},
      {"hash in capitals", replace(Sha256Hex(kInstaller), Sha256Hex(kInstaller).substr(0, 63) + "A")},
      {"hash too short", replace(Sha256Hex(kInstaller), Sha256Hex(kInstaller).substr(2))},
      {"signature not hex", replace("Signatur: ", "Signatur: zz")},
      {"fields swapped", replace("Version: 1.7.2.0\n" + sizeLine + "\n", sizeLine + "\nVersion: 1.7.2.0\n")},
      {"too large", good + std::string(600, '#')},
  };
  // Every format fault gives the same opening sentence naming "emaupdate.sig" as damaged, so the
  // user sees one message whatever the exact cause.
  for (const Case& c : cases) {
    const auto refused = ParseInstallerSignature(ToBytes(c.text));
    ASSERT_FALSE(refused) << c.name;
    EXPECT_EQ(refused.error().message.rfind("Die Signatur-Datei \"emaupdate.sig\" auf dem Server ist beschädigt", 0), 0u)
        << c.name << ": " << refused.error().message;
  }
}

// Each way an installer or its signature can be wrong, checked in VerifyInstaller's order.
struct VerifyCase {
  const char* name;
  // Changes the valid installer, signature file or key in place before the check; a no-op leaves
  // the combination that must pass.
  std::function<void(Bytes& installer, Bytes& sig, std::string& key)> spoil;
  const char* message;  // the start of the refusal; empty: accepted
};

TEST(VerifyInstaller, OnlyTheSignedNewerInstallerPasses) {
  const KeyPair maker = Keys();
  const KeyPair stranger = Keys();
  // The installed version the check compares against; "same version" signs exactly this string and
  // must be refused.
  const std::string running = kProgramVersion;
  const VerifyCase cases[] = {
      {"signed by the maker", [](Bytes&, Bytes&, std::string&) {}, ""},
      {"key in capitals", [](Bytes&, Bytes&, std::string& key) {
         // Upper-casing the whole hex key must still verify, so the key check accepts hex digits
         // in either case.
         for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
       }, ""},
      {"one byte changed", [](Bytes& i, Bytes&, std::string&) { i[12] ^= 1; },
       "Die Installations-Datei ist nicht die vom Hersteller signierte Datei: Ihr Inhalt wurde verändert"},
      {"one byte more", [](Bytes& i, Bytes&, std::string&) { i.push_back('x'); },
       "Die Installations-Datei ist nicht die vom Hersteller signierte Datei: Sie hat "},
      {"signed by another key", [&](Bytes& i, Bytes& sig, std::string&) { sig = Sign(i, kNewer, stranger); },
       "Die Installations-Datei stammt nicht vom Hersteller"},
      {"version raised after signing",
       [](Bytes&, Bytes& sig, std::string&) {
         std::string s(sig.begin(), sig.end());
         // The new text has the same length and stays well-formed, so the refusal can only come
         // from the signature, which therefore covers the version line.
         s.replace(s.find("Version: 99.1"), 13, "Version: 99.2");
         sig = ToBytes(s);
       },
       "Die Installations-Datei stammt nicht vom Hersteller"},
      {"older version", [&](Bytes& i, Bytes& sig, std::string&) { sig = Sign(i, "1.0", maker); },
       "Die Installations-Datei bringt die Version 1.0, installiert ist schon die Version "},
      {"same version", [&](Bytes& i, Bytes& sig, std::string&) { sig = Sign(i, running, maker); },
       "Die Installations-Datei bringt die Version "},
      {"no key", [](Bytes&, Bytes&, std::string& key) { key.clear(); },
       "Updates des Programms brauchen den Prüfschlüssel des Herstellers in den Einstellungen"},
      {"key one digit short", [](Bytes&, Bytes&, std::string& key) { key.pop_back(); },
       "Der Prüfschlüssel in den Einstellungen (\"Einstellungen.ini\", Abschnitt [Update], \"Schluessel=\") ist "
       "ungültig: Er muss aus genau 64 Hexadezimalziffern (0-9, a-f) bestehen, hat aber 63 Zeichen."},
      {"key not hex", [](Bytes&, Bytes&, std::string& key) { key[5] = 'g'; },
       "Der Prüfschlüssel in den Einstellungen"},
      {"login page", [](Bytes& i, Bytes&, std::string&) { i = ToBytes("\r\n  <!DOCTYPE html><title>Anmelden</title>"); },
       "Der Server hat statt der Installations-Datei eine Webseite geschickt"},
      {"empty body", [](Bytes& i, Bytes&, std::string&) { i.clear(); },
       "Der Server hat statt der Installations-Datei eine leere Datei geschickt."},
      {"damaged signature file", [](Bytes&, Bytes& sig, std::string&) { sig.pop_back(); },
       "Die Signatur-Datei \"emaupdate.sig\" auf dem Server ist beschädigt"},
  };
  // Each case starts from kInstaller, a file the maker signed for kNewer and the maker's public
  // key, then spoils one of the three.
  for (const VerifyCase& c : cases) {
    Bytes installer = kInstaller;
    Bytes sig = Sign(installer, kNewer, maker);
    std::string key = maker.publicKeyHex;
    c.spoil(installer, sig, key);
    const auto verified = VerifyInstaller(installer, sig, key, running);
    // An empty expected message means the case must pass and return the version from the signature
    // file, here kNewer.
    if (std::string(c.message).empty()) {
      ASSERT_TRUE(verified) << c.name << ": " << verified.error().message;
      EXPECT_EQ(*verified, kNewer);
      continue;
    }
    ASSERT_FALSE(verified) << c.name;
    // Checks only the start of the message; the rest may name values such as the installed version
    // or the actual size.
    EXPECT_EQ(verified.error().message.rfind(c.message, 0), 0u) << c.name << ": " << verified.error().message;
    // Every refusal says in words that nothing was started.
    EXPECT_NE(verified.error().message.find("nicht gestartet"), std::string::npos) << c.name;
  }
}

TEST(SecretKeyFile, OnlyTheKeygenFileSigns) {
  kwtest::TempDir dir;
  // CreateKeyFiles writes the secret key at this path and the public one at the same path with
  // ".pub" appended, and returns the public key's hex.
  const std::string secret = dir.file("signatur.key");
  auto publicKey = CreateKeyFiles(secret);
  ASSERT_TRUE(publicKey) << publicKey.error().message;
  struct stat st{};
  ASSERT_EQ(::stat(secret.c_str(), &st), 0);
  // Only the owner may read and write the secret key: the permission bits, masked with 0777, are
  // exactly 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The .pub file holds the returned hex followed by one newline, nothing else.
  EXPECT_EQ(kwtest::ReadBytes(secret + ".pub"), ToBytes(*publicKey + "\n"));

  auto keys = ReadSecretKeyFile(secret);
  ASSERT_TRUE(keys) << keys.error().message;
  EXPECT_EQ(keys->publicKeyHex, *publicKey);
  // Round trip: the keys read from the file sign an installer that the returned public key then
  // verifies.
  EXPECT_TRUE(VerifyInstaller(kInstaller, Sign(kInstaller, kNewer, *keys), *publicKey, kProgramVersion));

  // An existing key is never replaced, neither the secret nor the public one.
  const Bytes before = kwtest::ReadBytes(secret);
  // A second call on an existing secret file fails and leaves its bytes as they were.
  const auto again = CreateKeyFiles(secret);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message, "Die Datei \"" + secret + "\" gibt es schon. Ich überschreibe keinen Schlüssel.");
  EXPECT_EQ(kwtest::ReadBytes(secret), before);
  // A leftover .pub alone is enough to refuse: no secret file is created and the old .pub keeps
  // its text, so a pair is never half replaced.
  kwtest::WriteBytes(dir.file("zweiter.key.pub"), ToBytes("alt\n"));
  EXPECT_FALSE(CreateKeyFiles(dir.file("zweiter.key")));
  EXPECT_FALSE(fs::exists(dir.file("zweiter.key")));
  EXPECT_EQ(kwtest::ReadBytes(dir.file("zweiter.key.pub")), ToBytes("alt\n"));

  // What is no secret key: the public key, other text, a key whose halves do not belong together.
  std::string text(before.begin(), before.end());
  std::string mismatched = text;
  // Changes the next-to-last character ('0' becomes '1', anything else '0'), so the file keeps its
  // shape but its two halves no longer agree; it must get the same message as unrelated text.
  mismatched[mismatched.size() - 2] = mismatched[mismatched.size() - 2] == '0' ? '1' : '0';
  const struct {
    const char* name;
    std::string content;
    const char* message;
  } bad[] = {
      {"public key", *publicKey + "\n", " ist ein öffentlicher Schlüssel."},
      {"other text", "geheim\n", " ist kein geheimer Schlüssel von \"kugelwerk-cli keygen\"."},
      {"halves of two keys", mismatched, " ist kein geheimer Schlüssel von \"kugelwerk-cli keygen\"."},
      {"cut short", text.substr(0, text.size() - 3) + "\n", " ist kein geheimer Schlüssel"},
  };
  for (const auto& b : bad) {
    // The second argument is the file name used in messages, so every refusal starts with "Die
    // Datei \"k\"" and then the reason.
    const auto refused = ParseSecretKeyFile(ToBytes(b.content), "k");
    ASSERT_FALSE(refused) << b.name;
    EXPECT_EQ(refused.error().message.rfind(std::string("Die Datei \"k\"") + b.message, 0), 0u)
        << b.name << ": " << refused.error().message;
  }
}

}  // namespace
}  // namespace kw::update
