#include "vantle.h"
