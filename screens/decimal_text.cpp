// Decimal digits of an unsigned 16-bit number, without the heap.
#include "screens/decimal_text.h"

DecimalText DecimalOf(std::uint16_t value) {
    char reversed[5];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value = static_cast<std::uint16_t>(value / 10);
    } while (value != 0);
    DecimalText text{};
    for (int i = 0; i < count; ++i) {
        text.digits[i] = reversed[count - 1 - i];
    }
    return text;
}
