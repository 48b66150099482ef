// Our webp plug-in's decode path on arbitrary bytes (plugins/webp).
#include "SpiPluginFuzz.h"
