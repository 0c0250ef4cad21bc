// Start-up of the objects that must exist before anything else runs.
#pragma once

// Builds the file loader and the extra-content catalogue.
void CreateSingletons();
