// Analytics: each call forwards to one static method of the host's analytics class.
#pragma once

#include <string>

class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;

    static void setTrackerWithTrackingId(const std::string& trackerId);
    static void sendScreen(const std::string& screenName);
};
