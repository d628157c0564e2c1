// Keys for driving an editing object in a test: a virtual key or a character, with Shift and
// Ctrl held in the thread's keyboard state while it is handled.
#pragma once
#include <windows.h>

// Holds Shift and/or Ctrl in the thread's keyboard state while it lives.
class Modifiers {
public:
    Modifiers(bool shift, bool ctrl)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ~Modifiers()
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }
    Modifiers(const Modifiers&) = delete;
    Modifiers& operator=(const Modifiers&) = delete;
};

// One key: a virtual key (End, Home, arrows, Delete) or a character.
struct Key {
    UINT code;
    bool virt;
    bool shift = false;
    bool ctrl = false;
};
inline Key V(UINT vk, bool shift = false, bool ctrl = false)
{
    return {vk, true, shift, ctrl};
}
inline Key C(UINT ch)
{
    return {ch, false};
}
