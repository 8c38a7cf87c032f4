#pragma once

/// The `volumes` command: a table of the mounted volumes.
namespace CLIVolumes {

/// Prints name, used, free and total bytes and the used share of each listed volume, or
/// that there is none. Waits up to 3 seconds for volumes that do not answer.
void run();

} // namespace CLIVolumes
