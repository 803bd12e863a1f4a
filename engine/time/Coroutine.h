#pragma once

// The one place the engine reaches the language's coroutine support.
#include <coroutine>
