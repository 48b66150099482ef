// Our png plug-in's decode path on arbitrary bytes (plugins/png).
#include "SpiPluginFuzz.h"
