#include "framework/module_path.h"

#include <windows.h>

namespace {

std::size_t NameStart(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/:");
    return slash == std::wstring::npos ? 0 : slash + 1;
}

std::size_t ExtensionStart(const std::wstring& path)
{
    const std::size_t dot = path.find_last_of(L'.');
    return dot == std::wstring::npos || dot < NameStart(path) ? path.size() : dot;
}

}  // namespace

std::wstring GetModulePath()
{
    // The path may be longer than MAX_PATH; grow until it fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = static_cast<DWORD>(path.size());
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring PathDirectory(const std::wstring& path)
{
    std::wstring directory = path.substr(0, NameStart(path));
    // A bare name, or a drive and a name, is in the current folder (of that
    // drive): a lone backslash would name the root instead.
    if (directory.empty() || directory.back() == L':') {
        return directory + L".\\";
    }
    if (directory.back() != L'\\' && directory.back() != L'/') {
        directory += L'\\';
    }
    return directory;
}

std::wstring PathBaseName(const std::wstring& path)
{
    const std::size_t start = NameStart(path);
    return path.substr(start, ExtensionStart(path) - start);
}

std::wstring PathWithoutExtension(const std::wstring& path)
{
    return path.substr(0, ExtensionStart(path));
}
