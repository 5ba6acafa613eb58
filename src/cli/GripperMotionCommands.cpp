// korimo-size gripper motion positioning|pushing: the gripper's motion time and chart without a window.
#include "cli/Commands.h"

#include "cli/CommandOptions.h"

#include "sizing/actuator/ConditionsJson.h"
#include "sizing/gripper/GripperMotion.h"

namespace cli {

namespace {

// A refusal of the library names the value it refused; here that is the option.
QString refusal(const sizing::TMotionError& e)
{
    if (e.Input.isEmpty() || e.Input == "T") return e.Text;
    return "--" + e.Input + ": " + e.Text;
}

} // namespace

int GripperMotion(const Options& o)
{
    QStringList args = o.rest;
    if (args.isEmpty()) return Fail("gripper motion needs positioning or pushing", 2);
    const QString sub = args.takeFirst();
    sizing::TGripperMotionInput in;
    QStringList names{"V", "a", "d", "S"};
    if (sub == "pushing") {
        in.Mode = sizing::TGripperMotionMode::Pushing;
        names << "Vp"
              << "Sp";
    }
    else if (sub != "positioning") {
        return Fail("unknown gripper motion command: " + sizing::EchoText(sub), 2);
    }
    auto opts = namedOptions(args, names);
    if (!opts) return Fail(opts.error(), 2);
    double* fields[] = {&in.V, &in.a, &in.d, &in.S, &in.Vp, &in.Sp};
    for (int i = 0; i < names.size(); ++i) {
        const auto x = number(*opts, names[i]);
        if (!x) return Fail(x.error(), 2);
        *fields[i] = *x;
    }
    // No model here: the limits that do not come from a model row, as the page has them.
    if (auto ok = sizing::CheckGripperMotionLimits(in, std::nullopt); !ok)
        return Fail(refusal(ok.error()), 2);

    const sizing::TMotionOutcome r = sizing::CalcGripperMotion(in);
    if (!r) {
        if (r.error().kind == sizing::TMotionError::Kind::StartPointUnreachable)
            return Fail(r.error().MessageKey, 2);
        return Fail(refusal(r.error()), 2);
    }
    PrintJson(motionJson(*r));
    return 0;
}

} // namespace cli
