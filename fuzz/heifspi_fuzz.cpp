// Our heif plug-in's decode path on arbitrary bytes (plugins/heif).
#include "SpiPluginFuzz.h"
