// The abstract controller's signals are generated with its source.
#include "app/settings/UpdateControlling.h"
