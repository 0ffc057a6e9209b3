#pragma once
#include "lib/mid/mid.h"
