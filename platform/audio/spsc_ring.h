// A fixed ring between one producer thread and one consumer thread, without
// locks: the program's thread queues, the audio thread takes.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace platform {

template <typename T, std::size_t capacity>
class SpscRing {
    static_assert((capacity & (capacity - 1)) == 0, "capacity must be a power of two");

public:
    // Producer: false when the ring is full.
    bool push(const T& item) {
        const std::size_t tail = tailIndex.load(std::memory_order_relaxed);
        if (tail - headIndex.load(std::memory_order_acquire) == capacity) return false;
        items[tail % capacity] = item;
        tailIndex.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Consumer: the oldest item, left in the ring.
    std::optional<T> peek() const {
        const std::size_t head = headIndex.load(std::memory_order_relaxed);
        if (head == tailIndex.load(std::memory_order_acquire)) return std::nullopt;
        return items[head % capacity];
    }
    // Consumer: drops the oldest item (after a peek that found one).
    void pop() { headIndex.store(headIndex.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

private:
    std::array<T, capacity> items{};
    std::atomic<std::size_t> headIndex{0};
    std::atomic<std::size_t> tailIndex{0};
};

}  // namespace platform
