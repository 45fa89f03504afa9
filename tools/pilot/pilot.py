#!/usr/bin/env python3
"""Records a driving level's walkthrough (tests/walkthroughs/levelNN.txt) by playing the level headless
through the scripted driver with a closed loop: it asks where the player or the car is, steers towards
the next point of a route with the joystick or the car's wheel, and writes down only the player's
commands it sent. The game runs on the manual clock, so the written script replays the same drive.

    tools/pilot/pilot.py 2 5 7 10      # re-record those levels' walkthroughs (FE_BINARY: the game)
"""
import subprocess, sys, re, math, os, shutil

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BINARY = os.environ.get('FE_BINARY', os.path.join(ROOT, 'build/dev/src/app/family-errands'))

class Game:
    def __init__(self, datadir='/tmp/pilotdata'):
        shutil.rmtree(datadir, ignore_errors=True)
        import pty
        master, slave = pty.openpty()
        import termios
        attrs = termios.tcgetattr(slave); attrs[3] &= ~termios.ECHO; termios.tcsetattr(slave, termios.TCSANOW, attrs)
        self.p = subprocess.Popen([BINARY,'--headless','--play','-','--data-dir',datadir],
                                  stdin=subprocess.PIPE, stdout=slave, stderr=slave, text=True, bufsize=1)
        os.close(slave)
        self.out = os.fdopen(master, 'r')
        self.script = []
        self.n = 0
    def send(self, line, record=True):
        if record: self.script.append(line)
        self.p.stdin.write(line + '\n'); self.p.stdin.flush()
    def ask(self, query, prefix):
        # send a query and a marker, read until the answer
        self.send(query, record=False)
        while True:
            l = self.out.readline()
            if not l: raise RuntimeError('eof')
            if l.startswith('error'):
                print(l.strip(), file=sys.stderr)
                if query.split()[0] + ':' in l: return None
            if l.startswith(prefix): return l.strip()
    def car(self):
        l = self.ask('car', 'car PlayerCar')
        if l is None: return None
        m = re.search(r'position \(([-\d.]+), ([-\d.]+), ([-\d.]+)\) heading ([-\d.]+) speed ([-\d.]+)', l)
        return tuple(float(x) for x in m.groups())
    def where(self):
        l = self.ask('where', 'where =')
        m = re.search(r'position \(([-\d.]+), ([-\d.]+), ([-\d.]+)\) heading ([-\d.]+)', l)
        return tuple(float(x) for x in m.groups())
    def line(self, query, prefix):
        return self.ask(query, prefix)
    def close(self):
        self.send('quit', record=False)
        self.p.wait()

def angdiff(a, b):
    d = (a - b + 180) % 360 - 180
    return d

def drive_route(g, waypoints, log=True, step_frames=6, max_steps=4000, brake_dist=None):
    """waypoints: list of (x, z, speed) ; follow with pure pursuit"""
    i = 0
    last = None
    steps = 0
    while i < len(waypoints) and steps < max_steps:
        steps += 1
        c = g.car()
        if c is None: return steps
        x, y, z, h, v = c
        tx, tz, ts = waypoints[i][:3]
        if len(waypoints[i]) > 3 and waypoints[i][3] and not getattr(g, '_said', {}).get(i):
            g.__dict__.setdefault('_said', {})[i] = True
            g.script.append('# ' + waypoints[i][3])
        dx, dz = tx - x, tz - z
        dist = math.hypot(dx, dz)
        reach = 4.0 if i < len(waypoints) - 1 else 2.0
        if dist < reach:
            i += 1
            continue
        want = math.degrees(math.atan2(dx, dz))
        err = angdiff(want, h)
        steer = max(-1, min(1, err / 25.0))
        # the faster the car, the less the wheels turn: slow down for a sharp turn, as a driver does
        if abs(err) > 45: ts = min(ts, 5.0)
        elif abs(err) > 20: ts = min(ts, 7.0)
        if v < ts - 0.5: thr = 1.0
        elif v > ts + 3.0: thr = -0.6
        # a little too fast: ease off rather than brake, as a driver does
        elif v > ts + 1.0: thr = 0.0
        else: thr = 0.3
        # slow before sharp turns
        cmd = 'drive %.2f %.2f' % (thr, steer)
        if cmd != last:
            g.send(cmd); last = cmd
        g.send('frames %d' % step_frames)
        if log and steps % 20 == 0:
            print('  car %.1f %.1f %.1f h%.0f v%.1f -> wp%d (%.0f,%.0f)' % (x, y, z, h, v, i, tx, tz), file=sys.stderr)
    return steps

def tidy(lines):
    out = []
    for l in lines:
        if l.startswith('frames ') and out and out[-1].startswith('frames '):
            out[-1] = 'frames %d' % (int(out[-1].split()[1]) + int(l.split()[1]))
        else:
            out.append(l)
    return out

def save(g, path, header):
    open(path, 'w').write('\n'.join(header + tidy(g.script)) + '\n')

def enter(level):
    """A game at the given level's story, reached as the walkthrough test reaches it (not recorded)."""
    g = Game()
    for l in ['wait 1.1', 'press Yes', 'wait 3', 'setting-set CurrentLevel int %d' % level, 'load Gameplay']:
        g.send(l, record=False)
    return g


def play(g, lines):
    """Sends each command and records it; a '#' line goes into the script as a comment."""
    for l in lines:
        if l.startswith('#'):
            g.script.append(l)
        else:
            g.send(l)


def walk_route(g, points, step=3, max_steps=2000):
    i = 0; last = None; steps = 0
    while i < len(points) and steps < max_steps:
        steps += 1
        x, y, z, h = g.where()
        tx, tz = points[i][:2]
        if len(points[i]) > 2 and points[i][2] and not getattr(g, '_wsaid', {}).get(i):
            g.__dict__.setdefault('_wsaid', {})[i] = True
            g.script.append('# ' + points[i][2])
        d = math.hypot(tx - x, tz - z)
        if d < 0.35:
            i += 1; continue
        err = angdiff(math.degrees(math.atan2(tx - x, tz - z)), h)
        turn = max(-1, min(1, -err / 10.0))
        fwd = 1 if abs(err) < 30 else 0
        cmd = 'joystick %.2f %d' % (turn, fwd)
        if cmd != last: g.send(cmd); last = cmd
        g.send('frames %d' % step)
    g.send('release')


def record_level2():
    g = enter(2)
    play(g, ['# the story, then up the hall to the glow point by the kitchen door', 'wait-for shown FinishButton', 'press FinishButton',
             'wait 0.6'])
    walk_route(g, [(0, 3.9)])
    g.script.append('# call the family: they go out to the car')
    g.send('hand')
    walk_route(g, [(11, 4, 'through the kitchen and out of its side door'), (13.5, 4), (14.2, 2.8, 'to the glowing gate by the car')])
    print(g.where(), file=sys.stderr)
    g.script.append('# in: the family with the father')
    g.send('press PlayerCarBtn'); g.send('wait 3.2')
    print(g.car(), file=sys.stderr)
    wps = [(16,18,12,'up the drive and left on the city\'s first street'),(12,28,8),(3,31,8,'right up the main street'),(0,40,12),(0,82,10),
           (4,89,8,'right on the street north of the square to the checkpoint: the ending walks the family in'),(28,90,10)]
    drive_route(g, wps)
    print(g.line('active EndingCutSceneLvl2','active'), file=sys.stderr)
    g.script.append('# the ending: the family walks from the car into the square, the father to the meeting point'); g.send('wait 6')
    print(g.line('scene','scene ='), file=sys.stderr)
    g.send('wait 4', record=False)
    print(g.line('scene','scene ='), file=sys.stderr)
    print(g.line('setting Level2CompleteTime','setting'), file=sys.stderr)
    g.close()
    save(g, os.path.join(ROOT, 'tests/walkthroughs/level02.txt'), ['# level: 2', '# expect: completed 3',
         '# The father calls the family to the car and drives them across the city to the square.'])


def record_level5():
    g = enter(5)
    pre = ['# the story, then east across the lawn to the car by the pond',
           'wait-for shown FinishButton','press FinishButton','wait 0.6']
    play(g, pre)
    walk_route(g, [(30.3, 5.6)])
    pre = ['# in at the glowing gate: the fade hides the pond\'s water','press PlayerCarBtn','wait 3.2',
           '# the car faces north: up across the lawn, clear of the tree, to the city\'s first street']
    play(g, pre)
    wps = [(32.6,12,8),(31,24,10),
           (8,30,8,'left on the first street, right up the main street along its middle'),(0,42,10),(0,250,16.5),
           (3,266,8,'right at the school\'s street to the marked place at its gate'),(30,270,10)]
    drive_route(g, wps)

    print(g.line('scene','scene ='), file=sys.stderr)
    g.close()
    save(g, os.path.join(ROOT, 'tests/walkthroughs/level05.txt'), ['# level: 5', '# expect: completed 3',
         '# The father drives from the house by the pond across the city to the school, along the route line.'])


def record_level7():
    g = enter(7)
    pre = ['# the story, then down the drive to the car',
           'wait-for shown FinishButton','press FinishButton','wait 0.6']
    play(g, pre)
    walk_route(g, [(14.3, 2.2)]); g.send('frames 3')
    pre = ['# in at the glowing gate','press PlayerCarBtn','wait 3.2']
    play(g, pre)
    print(g.where(), g.line('active PlayerCar','active'), file=sys.stderr)
    wps = [(16,18,12,'up the drive and left on the city\'s first street'),(12,28,8),(-60,28,16.5),
           (-180,30,16.5,'west out of the city onto the country road'),(-272,30,13),
           (-286,25.5,10,'round the bend'),(-300,15,10),(-314,3,10),(-330,0,14),
           (-480,0,16.5,'between the rock banks through the level gate, which closes behind the car, to the village'),
           (-622,0,13,'up the ramp to the plateau'),(-690,0,12),(-740,0,10,'the marked place among the houses up there')]
    drive_route(g, wps)
    print(g.line('scene','scene ='), file=sys.stderr)
    g.send('wait 3', record=False)
    print(g.line('scene','scene ='), file=sys.stderr)
    print(g.line('setting Level7CompleteTime','setting'), file=sys.stderr)
    g.close()
    save(g, os.path.join(ROOT, 'tests/walkthroughs/level07.txt'), ['# level: 7', '# expect: completed 3',
         '# The father drives from the house out of the city, along the country road and up to the village\'s plateau.'])


def record_level10():
    g = enter(10)
    pre = ['# the story, then across the street to the car by the village square',
           'wait-for shown FinishButton','press FinishButton','wait 0.6']
    play(g, pre)
    walk_route(g, [(-555.2, -0.6)])
    pre = ['# in at the glowing gate','press PlayerCarBtn','wait 3.2',
           '# the car faces east, along the street']
    play(g, pre)
    print(g.where(), g.line('active PlayerCar','active'), file=sys.stderr)
    wps = [(-540,-1.5,12),
           (-505,-0.5,16.5,'east out of the village onto the country road'),
           (-330,0,15,'between the rock banks through the city gate, which closes behind the car'),(-316,2,10),
           (-300,15,10,'round the bend'),(-286,25.5,10),(-272,30,13),
           (-190,29.5,16.5,'east along the city\'s first street'),(0,29,14),(10,28,7,'right into the house\'s drive, the marked place'),
           (16,21,6),(16,15,5)]
    drive_route(g, wps)
    print(g.line('scene','scene ='), file=sys.stderr)
    g.send('wait 3', record=False)
    print(g.line('scene','scene ='), file=sys.stderr)
    print(g.line('setting Level10CompleteTime','setting'), file=sys.stderr)
    g.close()
    save(g, os.path.join(ROOT, 'tests/walkthroughs/level10.txt'), ['# level: 10', '# expect: completed 3',
         '# The father drives the family home from the village along the country road and across the city.'])



if __name__ == '__main__':
    for level in sys.argv[1:] or ['2', '5', '7', '10']:
        globals()['record_level' + level]()
