#pragma once

namespace engine {

class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
