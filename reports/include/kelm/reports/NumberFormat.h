// SPDX-License-Identifier: MIT
#pragma once

// The report number formats live with the model, which every front end shares.
#include "kelm/model/NumberFormat.h"
