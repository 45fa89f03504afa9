/*
 * Logs a line, raises the application's quit flag and returns normally.
 */
#include "outreach/QuitManager.h"

#include "platform/Application.h"
#include "platform/Log.h"

void QuitManager::OnStart() {
    Log::Info("QuitManager: quitting");
    Application::Quit();
}
