#pragma once
#include "sim/Mid.h"
