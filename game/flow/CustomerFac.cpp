/*
 * Defines the shared factory reference, which stays empty until a factory's Awake runs.
 */
#include "game/flow/CustomerFac.h"

eng::Ref<CustomerFac> CustomerFac::instance;
