/*
 * Defines the static instance that Awake points at the factory.
 */
#include "game/flow/CustomerFac.h"

eng::Instance<CustomerFac> CustomerFac::instance;
