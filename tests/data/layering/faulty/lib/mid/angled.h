#pragma once
#include <lib/top/owner.h>
