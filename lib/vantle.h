// Vantle: the library of reusable window classes. Its exported classes are declared here.
#pragma once

#define VANTLE_API __attribute__((visibility("default")))
