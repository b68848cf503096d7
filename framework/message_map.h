#pragma once

#include <windows.h>

#include <span>
#include <variant>

// A dialog's message map: a static table of message, control and handler,
// searched by the base dialog procedure. Handlers are typed by what they
// receive, so a wrong signature fails to compile.
template <typename TDialog>
struct MessageMapEntry {
    using CommandHandler = void (TDialog::*)();                 // BN_CLICKED, WM_PAINT
    using SysCommandHandler = void (TDialog::*)(UINT, LPARAM);  // WM_SYSCOMMAND
    using IconHandler = HICON (TDialog::*)();                   // WM_QUERYDRAGICON

    UINT message;
    UINT code;  // notification code of WM_COMMAND, else 0
    UINT id;    // control id of WM_COMMAND, else 0
    std::variant<CommandHandler, SysCommandHandler, IconHandler> handler;
};

template <typename TDialog>
constexpr MessageMapEntry<TDialog> OnCommand(UINT id, UINT code,
                                             typename MessageMapEntry<TDialog>::CommandHandler h)
{
    return {WM_COMMAND, code, id, h};
}

template <typename TDialog>
constexpr MessageMapEntry<TDialog> OnMessage(UINT message,
                                             typename MessageMapEntry<TDialog>::CommandHandler h)
{
    return {message, 0, 0, h};
}

template <typename TDialog>
constexpr MessageMapEntry<TDialog> OnSysCommandMessage(
    typename MessageMapEntry<TDialog>::SysCommandHandler h)
{
    return {WM_SYSCOMMAND, 0, 0, h};
}

template <typename TDialog>
constexpr MessageMapEntry<TDialog> OnQueryDragIconMessage(
    typename MessageMapEntry<TDialog>::IconHandler h)
{
    return {WM_QUERYDRAGICON, 0, 0, h};
}

// Calls one handler with what its type says it receives.
template <typename TDialog>
struct Invoke {
    TDialog& dialog;
    WPARAM wParam;
    LPARAM lParam;
    INT_PTR& result;

    void operator()(typename MessageMapEntry<TDialog>::CommandHandler handler) const
    {
        (dialog.*handler)();
    }
    void operator()(typename MessageMapEntry<TDialog>::SysCommandHandler handler) const
    {
        (dialog.*handler)(static_cast<UINT>(wParam), lParam);
    }
    void operator()(typename MessageMapEntry<TDialog>::IconHandler handler) const
    {
        result = reinterpret_cast<INT_PTR>((dialog.*handler)());
    }
};

// Finds the entry for a message and calls it. Returns false when no entry
// matches; `result` is the handler's result for messages that have one.
template <typename TDialog>
bool DispatchMessageMap(TDialog& dialog, std::span<const MessageMapEntry<TDialog>> map,
                        UINT message, WPARAM wParam, LPARAM lParam, INT_PTR& result)
{
    for (const auto& entry : map) {
        if (entry.message != message) {
            continue;
        }
        if (message == WM_COMMAND && (entry.id != LOWORD(wParam) || entry.code != HIWORD(wParam))) {
            continue;
        }
        std::visit(Invoke<TDialog>{dialog, wParam, lParam, result}, entry.handler);
        return true;
    }
    return false;
}
