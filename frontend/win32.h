// The Windows headers, and owners for what Windows hands out.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

template <auto Release>
struct released_by {
    void operator()(auto* handle) const { Release(handle); }
};

template <typename Handle, auto Release>
using owned_handle = std::unique_ptr<std::remove_pointer_t<Handle>, released_by<Release>>;

template <typename Handle>
using gdi_object = owned_handle<Handle, DeleteObject>;  // a bitmap, brush, pen or font
using memory_dc = owned_handle<HDC, DeleteDC>;
using owned_menu = owned_handle<HMENU, DestroyMenu>;
using owned_library = owned_handle<HMODULE, FreeLibrary>;

// One reference to a COM object.
template <typename Interface>
class com_ptr {
public:
    com_ptr() = default;
    com_ptr(const com_ptr&) = delete;
    ~com_ptr() { reset(); }

    void reset() {
        if (object_) object_->Release();
        object_ = nullptr;
    }

    // For a function that creates the object.
    Interface** put() {
        reset();
        return &object_;
    }

    void swap(com_ptr& other) { std::swap(object_, other.object_); }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    Interface* object_ = nullptr;
};

// Keeps a GDI object selected into a device context.
class gdi_selection {
public:
    gdi_selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    gdi_selection(const gdi_selection&) = delete;
    ~gdi_selection() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The answer to one WM_PAINT.
class paint_scope {
public:
    explicit paint_scope(HWND window) : window_(window) { BeginPaint(window, &paint_); }
    paint_scope(const paint_scope&) = delete;
    ~paint_scope() { EndPaint(window_, &paint_); }

    HDC dc() const { return paint_.hdc; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

// A zeroed DirectX record with its size filled in.
template <typename Record>
Record sized_record() {
    Record record{};
    record.dwSize = sizeof(Record);
    return record;
}
