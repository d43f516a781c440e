// The answers signal's meta-object is built from this file's header.
#include "app/services/ondevice/OnDeviceAvailability.h"
