#include "sim/Mid.h"
#include <SDL.h>
