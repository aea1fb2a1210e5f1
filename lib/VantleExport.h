// What Vantle exports to the program.
#pragma once

#define VANTLE_API __attribute__((visibility("default")))
