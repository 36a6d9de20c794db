// The settings in the user's roaming profile, whose folder only that user (and the system) may
// open; the secret sealed on top by DPAPI for the user's logon.
#include <windows.h>

#include <dpapi.h>

#include <memory>
#include <system_error>
#include <vector>

#include "batch_window/private_files.h"
#include "list_engine/wide_text_win32.h"
#include "platform/handle_owners_win32.h"

namespace vq::batch {
namespace {

namespace fs = std::filesystem;

// Names the sealing in the blob, as the user's tools show it.
constexpr wchar_t kSealName[] = L"violation-query robot secret";

// DPAPI allocates its output with LocalAlloc, which LocalFree releases.
struct LocalFreer {
  void operator()(BYTE* bytes) const { LocalFree(bytes); }
};

// The code is passed in, not read here, because later calls such as DeleteFileW may change
// GetLastError.
std::string SystemSaid(const fs::path& path, DWORD code) {
  return list::Utf8FromWide(path.wstring()) + ": " +
         std::system_category().message(static_cast<int>(code));
}

// cbData is a DWORD; both callers refuse inputs over MAXDWORD before calling this.
DATA_BLOB BlobOf(std::string_view bytes) {
  DATA_BLOB blob{};
  blob.cbData = static_cast<DWORD>(bytes.size());
  // The calls only read their input.
  blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  return blob;
}

// The output blob's bytes; the blob wiped and freed as the system allocated it.
std::string Taken(const DATA_BLOB& out) {
  // `owned` frees the buffer even if building the string throws.
  const std::unique_ptr<BYTE, LocalFreer> owned(out.pbData);
  std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
  // The plain bytes are wiped from the system's buffer once copied out.
  SecureZeroMemory(out.pbData, out.cbData);
  return bytes;
}

}  // namespace

fs::path UserSettingsFolder() {
  // GetEnvironmentVariableW returns the size needed, terminator included, when the buffer is too
  // small. It returns the length without the terminator when the value fits.
  std::vector<wchar_t> folder(MAX_PATH);
  DWORD length =
      GetEnvironmentVariableW(L"APPDATA", folder.data(), static_cast<DWORD>(folder.size()));
  if (length >= folder.size()) {
    folder.resize(length);
    length = GetEnvironmentVariableW(L"APPDATA", folder.data(), static_cast<DWORD>(folder.size()));
  }
  // 0 means the variable is unset or could not be read. A value that grew between the two calls
  // also gives an empty path.
  if (length == 0 || length >= folder.size()) return {};
  return fs::path(std::wstring(folder.data(), length)) / L"violation-query";
}

std::optional<std::string> WritePrivateFile(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  // Unlike the POSIX side, every missing folder is made here and any error is reported.
  fs::create_directories(path.parent_path(), error);
  if (error) return list::Utf8FromWide(path.parent_path().wstring()) + ": " + error.message();
  fs::path temporary = path;
  // A fixed "<name>.new" name; CREATE_ALWAYS writes over one left by a failed write.
  temporary += L".new";
  {
    // Share mode 0 keeps any other open of the temporary out while it is written.
    HANDLE made = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (made == INVALID_HANDLE_VALUE) return SystemSaid(temporary, GetLastError());
    // The handle closes at the end of this block, before MoveFileExW replaces the target.
    const win32::UniqueKernelHandle file(made);
    DWORD written = 0;
    // The size is checked before the cast, so a truncated count is never written. A short write
    // fails the `written` check.
    if (bytes.size() > MAXDWORD ||
        !WriteFile(made, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size() || !FlushFileBuffers(made)) {
      const DWORD code = GetLastError();
      DeleteFileW(temporary.c_str());
      return SystemSaid(temporary, code);
    }
  }
  // Write-through makes the move reach the disk before the call returns.
  if (!MoveFileExW(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD code = GetLastError();
    DeleteFileW(temporary.c_str());
    return SystemSaid(path, code);
  }
  return std::nullopt;
}

std::optional<std::string> SealSecret(std::string_view secret) {
  if (secret.size() > MAXDWORD) return std::nullopt;
  DATA_BLOB in = BlobOf(secret);
  DATA_BLOB out{};
  // UI_FORBIDDEN makes DPAPI fail rather than prompt. With no entropy, only the same user's logon
  // can unseal.
  if (!CryptProtectData(&in, kSealName, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                        &out)) {
    return std::nullopt;
  }
  return Taken(out);
}

std::optional<std::string> UnsealSecret(std::string_view sealed) {
  if (sealed.size() > MAXDWORD) return std::nullopt;
  DATA_BLOB in = BlobOf(sealed);
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &out)) {
    return std::nullopt;
  }
  return Taken(out);
}

}  // namespace vq::batch
