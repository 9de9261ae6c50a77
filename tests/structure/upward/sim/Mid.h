#pragma once
#include "model/Base.h"
#include "painter/Top.h"
