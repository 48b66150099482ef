// Our jxl plug-in's decode path on arbitrary bytes (plugins/jxl).
#include "SpiPluginFuzz.h"
