#include "lib/mid/mid.h"

#include "lib/top/owner.h"
