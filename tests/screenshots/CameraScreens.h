#pragma once
// The camera page's states and overlays for the screenshots: filled from made-up search
// results, never from the network.

class COverlayPage;
class QWidget;

namespace CameraScreens {
void Searching(QWidget* page);
// Cameras listed: some verified, some ticked; full: nine ticked, the rest greyed.
void Listed(QWidget* page, bool full);
// An empty answer, or none at all.
void Empty(QWidget* page, bool answered);
COverlayPage* EnterPassword();
COverlayPage* CreatePassword();
COverlayPage* Wrong();
COverlayPage* TooLong();
COverlayPage* Report();
// The bubble beside the second row's camera icon, with a picture in it.
COverlayPage* Preview(QWidget* page);
} // namespace CameraScreens
