#pragma once
#include "guide/Book.h"
