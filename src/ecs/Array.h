#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace Ecs {

// A growable array of plain values with its size and capacity kept as 32-bit counts beside the pointer:
// a size test is one compare, and growing is a call out of line, so the code that appends stays short
// and holds few values live. The ECS's entity table, pools and filters keep their arrays in these.
template <class T> class Array {
    static_assert(std::is_trivially_copyable_v<T>, "Array holds plain values, copied as bytes when it grows");

public:
    Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    uint32_t Size() const { return _size; }
    uint32_t Capacity() const { return _capacity; }
    bool Empty() const { return _size == 0; }
    T* Data() const { return _data.get(); }
    T& operator[](uint32_t at) const { return _data[at]; }
    T& Back() const { return _data[_size - 1]; }
    // Whether one more value fits without growing.
    bool HasRoom() const { return _size != _capacity; }

    void PushBack(T value) {
        if (!HasRoom()) [[unlikely]]
            Reserve(_size + 1);
        _data[_size++] = value;
    }
    // PushBack for an array known to have room, with no call out of line.
    void PushBackInRoom(T value) { _data[_size++] = value; }
    void PopBack() { --_size; }
    // Keeps the memory, as the arrays refill to about the same size.
    void Clear() { _size = 0; }
    void Fill(T value) { std::fill(_data.get(), _data.get() + _size, value); }
    // Grows the array to `size` values, the new ones set to `fill`; never shrinks it.
    [[gnu::noinline]] void GrowTo(uint32_t size, T fill) {
        if (size <= _size)
            return;
        Reserve(size);
        std::fill(_data.get() + _size, _data.get() + size, fill);
        _size = size;
    }

    // Room for at least `capacity` values, at least doubling, so appends cost constant time on average.
    [[gnu::noinline]] void Reserve(uint32_t capacity) {
        if (capacity <= _capacity)
            return;
        const uint32_t grown = std::max({capacity, _capacity * 2, uint32_t{8}});
        auto data = std::unique_ptr<T[]>(new T[grown]);
        std::copy(_data.get(), _data.get() + _size, data.get());
        _data = std::move(data);
        _capacity = grown;
    }

private:
    std::unique_ptr<T[]> _data;
    uint32_t _size = 0;
    uint32_t _capacity = 0;
};

} // namespace Ecs
