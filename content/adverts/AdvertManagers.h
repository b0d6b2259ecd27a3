#pragma once
// The managers kept for the whole run: the advertising manager with its app-open controller, and
// the house adverts' SelfAds. The start-up builds them, so a run that starts in any scene has them;
// the loader scene builds them too, for the runs and tests that start there.
namespace content {

// Builds whichever of them is not there yet.
void buildKeptManagers();
// "AdLoadingPopup": the popup the advertising manager shows before an interstitial.
void registerAdvertTemplates();

}  // namespace content
