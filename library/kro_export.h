// Marks what the kro shared library exports.
#pragma once

#define KRO_API __attribute__((visibility("default")))
