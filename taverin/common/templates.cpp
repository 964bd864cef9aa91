/*
 * Holds display patterns in the order of the item values that index them, so rows must not move:
 * currency format 2 is "c 1y000x".
 */
#include "taverin/common/templates.h"

const char* const decimalFormats[] = {
    "(1y000x)", "s1y000x", "s 1y000x", "1y000xs", "1y000x s", nullptr,
};

const char* const currencyFormats[] = {
    "c1y000x", "1y000xc", "c 1y000x", "1y000x c", nullptr,
};

const char* const negcurrencyFormats[] = {
    "(c1y000x)", "sc1y000x",  "cs1y000x",  "c1y000xs",  "(1y000xc)",  "s1y000xc",
    "1y000xsc",  "1y000xcs",  "s1y000x c", "sc 1y000x", "1y000x cs",  "c 1y000xs",
    "c s1y000x", "1y000xs c", "(c 1y000x)", "(1y000x c)", nullptr,
};
