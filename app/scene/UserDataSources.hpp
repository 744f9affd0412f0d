#pragma once
// Wires the favourites lists of the modules into the user-data manager's custom user data.
namespace Orvalis::App {

// The catalogue and offers favourite retailers and the working-hours favourite places and
// stores, each feeding its key; safe to call again (the sources are replaced).
void ConnectUserDataSources();

}  // namespace Orvalis::App
