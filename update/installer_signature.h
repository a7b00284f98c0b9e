#pragma once
// The installer's signature: the maker signs size, SHA-256 and version of the installer with
// Ed25519 (libsodium); the program runs an installer only when that signature checks with the
// public key in "Einstellungen.ini" ([Update] Schluessel).
//
// "downloads/emaupdate.sig" is a text of five lines, each ending in "\n":
//   Kugelwerk-Installer-Signatur 1
//   Version: 1.7.2.0
//   Bytes: 123456
//   SHA-256: <64 lower-case hex digits>
//   Signatur: <128 lower-case hex digits>
// The signature covers the first four lines exactly as they stand. Nothing else is accepted.
//
// The Windows build has no libsodium: there every check refuses and nothing can be signed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace kw::update {

inline constexpr const char* kServerSignaturePath = "downloads/emaupdate.sig";
inline constexpr const char* kSignatureFileName = "emaupdate.sig";
// A signature file is five short lines.
inline constexpr std::size_t kMaxSignatureFileBytes = 512;
inline constexpr std::size_t kPublicKeyHexDigits = 64;

struct InstallerSignature {
  std::string version;
  std::uint64_t bytes = 0;
  std::string sha256;     // lower-case hex
  std::string signature;  // lower-case hex, over SignedText()
};

// False in the Windows build: installers can be neither signed nor checked there.
bool SignaturesAvailable();

// The first four lines, the part the signature covers.
std::string SignedText(const InstallerSignature& s);
// The whole file.
std::string SignatureFileText(const InstallerSignature& s);
// Exactly the format above, or refused (German, says that the file is damaged).
Result<InstallerSignature> ParseInstallerSignature(const std::vector<std::uint8_t>& file);

// A version that can be signed: 1 to 12 printable ASCII characters, no blank at either end.
bool IsSignableVersion(std::string_view version);

// Lower-case hex of the SHA-256; empty in the Windows build.
std::string Sha256Hex(const std::vector<std::uint8_t>& bytes);

// The public key of the settings: no key, or no key of 64 hex digits, is refused with a
// message that says the installer was not started. The Windows build refuses every key.
Result<std::vector<std::uint8_t>> CheckPublicKey(std::string_view hex);

// Refused when the body is empty or a web page (after blanks it starts with "<"), as a login
// page or an error page of a server is.
Result<void> CheckInstallerBody(const std::vector<std::uint8_t>& installer);

// All checks on a downloaded installer, in this order: the body, the key, the signature file,
// the signature, size and SHA-256 of the bytes, and a version newer than `runningVersion`.
// Returns the signed version.
Result<std::string> VerifyInstaller(const std::vector<std::uint8_t>& installer,
                                    const std::vector<std::uint8_t>& signatureFile, std::string_view publicKeyHex,
                                    std::string_view runningVersion);

// ---- the maker's side ----

struct KeyPair {
  std::string publicKeyHex;
  std::vector<std::uint8_t> secretKey;  // libsodium's 64 bytes: seed and public key
};

Result<KeyPair> MakeKeyPair();
// The secret key file: a first line naming it, then the key in hex.
std::string SecretKeyFileText(const KeyPair& keys);
// Parses a secret key file; the public key file or any other file is refused.
Result<KeyPair> ParseSecretKeyFile(const std::vector<std::uint8_t>& file, const std::string& fileName);
Result<KeyPair> ReadSecretKeyFile(const std::string& path);
// Writes a new key pair: the secret key to `secretPath` (readable by the user only), the public
// key in hex to `secretPath + ".pub"`. Neither file may exist yet. Returns the public key.
Result<std::string> CreateKeyFiles(const std::string& secretPath);

// The signature file for these installer bytes and the version they bring.
Result<std::string> SignInstaller(const std::vector<std::uint8_t>& installer, const std::string& version,
                                  const KeyPair& keys);

}  // namespace kw::update
