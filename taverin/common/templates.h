// Sample templates of number and currency displays: '1' the leading digit,
// '0' the digits, 'y' the thousands separator, 'x' the decimal point with
// the fraction, 's' the sign, 'c' the currency symbol. Each table ends with
// a null entry.
#pragma once

// Indexed by item 78 (NegativeNumberFormat).
extern const char* const decimalFormats[];
constexpr int kDecimalFormatCount = 5;
// Indexed by item 75 (CurrencyFormat).
extern const char* const currencyFormats[];
constexpr int kCurrencyFormatCount = 4;
// Indexed by item 83 (NegativeCurrencyFormat).
extern const char* const negcurrencyFormats[];
constexpr int kNegCurrencyFormatCount = 16;
