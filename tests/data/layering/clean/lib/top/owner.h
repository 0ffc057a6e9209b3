#pragma once
#include "lib/base/base.h"
#include "lib/mid/mid.h"
#include "tests/support/elsewhere.h"
