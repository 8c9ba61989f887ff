// The flow request that leaves create-a-person after the menu: the
// archetype road or the household's.
#pragma once

int CreateATavExitRequest();
