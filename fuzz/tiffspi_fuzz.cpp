// Our tiff plug-in's decode path on arbitrary bytes (plugins/tiff).
#include "SpiPluginFuzz.h"
