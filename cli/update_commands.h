#pragma once
// kugelwerk-cli keygen, publish and update: the online update without windows.
#include <string>
#include <vector>

namespace kw::cli {

inline constexpr const char* kUpdateUsageLines =
    "  keygen DATEI\n"
    "  publish ORDNER [--version TEXT] [--installer DATEI --key DATEI]\n"
    "  update [--source URL]... [--server URL] [--ftp URL] [--timeout SEKUNDEN] [--draws] [--quotas] [--version]\n";

// A new key pair for signing installers: the secret key in DATEI, the public key in DATEI.pub
// and on the screen, with the line the programs' "Einstellungen.ini" needs.
int Keygen(const std::vector<std::string>& args);
// Writes the download server's tree into ORDNER from the data folder (dataDir ends in "/"); an
// installer is signed with the secret key of --key.
int Publish(const std::string& dataDir, const std::vector<std::string>& args);
// Runs the update check and applies it to the data folder; one status line per selected part.
int Update(const std::string& dataDir, const std::vector<std::string>& args);

}  // namespace kw::cli
